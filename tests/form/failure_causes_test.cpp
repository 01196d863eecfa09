/*
 * Altered project texts go through a Session, and the tests pin the exact wording that tells the
 * user what went wrong. RunFailure takes projects that still open, optionally types into fields,
 * runs the design and compares the outcome's cause with its last message. ReadFailure takes bytes
 * that opening itself rejects with a ProjectReadError. The altered texts are cut from two sample
 * projects by searching for literal pieces, so editing a sample can break the cases here.
 */
#include "form/failure_causes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/analysis_error.h"
#include "files/project_file.h"
#include "form/session.h"

namespace zelk::form {
namespace {

const std::string kSample1 =
    files::readFileBytes(std::string(ZELK_SOURCE_DIR) + "/samples/sample1.zlk");
const std::string kSample2 =
    files::readFileBytes(std::string(ZELK_SOURCE_DIR) + "/samples/sample2.zlk");

// Changes the first match only, so the pattern must be long enough to hit the intended item. A
// pattern that is not found is reported and the bytes come back unchanged; without that guard,
// replace() would throw std::out_of_range.
std::string replaced(std::string bytes, const std::string& from, const std::string& to) {
  const auto at = bytes.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  return at == std::string::npos ? bytes : bytes.replace(at, from.size(), to);
}

struct CauseCase {
  std::string name;
  std::string project;
  std::vector<std::pair<std::string, std::string>> typed;  // fields typed after opening
  std::string cause;
};

class RunFailure : public testing::TestWithParam<CauseCase> {};

// A run that fails says why as its last paragraph; zelk-cli and Python take it apart.
TEST_P(RunFailure, NamesItsCause) {
  const CauseCase& c = GetParam();
  Session session("3/14/2005");
  session.openProjectText(c.project, "hostile.zlk");
  // Typed texts go in after the project has been opened, so they override what the file supplied:
  // EmptyRise blanks the rise read from the sample.
  for (const auto& [field, text] : c.typed) session.input.setText(field, text);
  const RunOutcome outcome = session.runDesign();
  ASSERT_FALSE(outcome.completed);
  ASSERT_TRUE(outcome.analysisFailed);
  EXPECT_EQ(outcome.cause, c.cause);
  // Earlier messages may precede it, but the last one must be the general text, a blank line and
  // the cause.
  EXPECT_EQ(outcome.messages.back().text,
            std::string(engine::kAnalysisFailedMessage) + "\n\n" + c.cause);
}

// The whole line serves as the pattern because .012 stands in it twice; ZeroBarrelRoughness must
// zero the first and leave the second alone.
const std::string kLine4 = "0,0,8,6,\"Wingwall, 1.5:1 Bevel (18-34 deg. Flare)\",.012,.012";

// The two bank cases reach different checks: 6,3 breaks the left-to-right order, while 7,8 keeps
// the order and fails against the water instead.
INSTANTIATE_TEST_SUITE_P(
    Hostile, RunFailure,
    testing::Values(
        CauseCase{"ZeroBarrels",
                  replaced(kSample1, "100,400,800,1", "100,400,800,0"),
                  {},
                  "Number of Barrels is 0"},
        CauseCase{"EmptyRise", kSample1, {{"txtRise", ""}}, "Barrel Rise is empty"},
        CauseCase{
            "SpanNoNumber", kSample1, {{"txtSpan", "."}}, "Span per Barrel is not a number: \".\""},
        CauseCase{"ZeroBarrelRoughness",
                  replaced(kSample1, kLine4,
                           "0,0,8,6,\"Wingwall, 1.5:1 Bevel (18-34 deg. Flare)\",0,.012"),
                  {},
                  "Barrel Roughness Coefficient is 0"},
        CauseCase{"ZeroChannelSlope",
                  replaced(kSample1, ",.001,.045", ",0,.045"),
                  {},
                  "Channel Bottom Slope is 0"},
        CauseCase{"ZeroPipeDiameter",
                  replaced(kSample2, "5,2,0,0,", "0,2,0,0,"),
                  {},
                  "Pipe Diameter is 0"},
        CauseCase{"EqualBreaks",
                  replaced(kSample1, ",130,499.7,190,", ",190,499.7,190,"),
                  {},
                  "the upper and lower breaks stand at one station: the steep section has no "
                  "length"},
        CauseCase{"SwappedBanks",
                  replaced(kSample2, ".005,2,8,3,6", ".005,2,8,6,3"),
                  {},
                  "the left bank (coordinate 6) does not lie left of the right bank (coordinate "
                  "3)"},
        CauseCase{"LeftBankRightOfTheWater",
                  replaced(kSample2, ".005,2,8,3,6", ".005,2,8,7,8"),
                  {},
                  "the left bank (coordinate 7) lies right of the water: no ground right of it is "
                  "below the water surface"},
        CauseCase{"ZeroIrregularSlope",
                  replaced(kSample2, ".005,2,8,3,6", "0,2,8,3,6"),
                  {},
                  "the irregular channel's slope is 0"}),
    [](const testing::TestParamInfo<CauseCase>& info) { return info.param.name; });

// A file that cannot be read says where: its line, the item's place in it and what it is, and
// the value; the program's own message comes first in the window.
TEST(ReadFailure, NamesLineItemAndValue) {
  // Lines and items count from 1: in 0,2,2,2,abc the bad text is item 5. 4e99 would fit a double,
  // so its rejection shows a narrower range.
  const struct {
    std::string bytes;
    std::string cause;
  } cases[] = {
      {replaced(kSample1, "0,2,2,2,6,0,.001,.045", "0,2,2,2,abc,0,.001,.045"),
       "line 3, item 5 (Channel Bottom Width): \"abc\" is not a number"},
      {replaced(kSample1, "100,400,800,1", "100,4e99,800,1"),
       "line 2, item 2 (Design Discharge): \"4e99\" is out of range"},
      {kSample1.substr(0, kSample1.find("0,0,8,6")),
       "the file ends at line 3, before Pipe Diameter (line 4, item 1 of a project file)"},
      {"", "the file is empty: it ends before Project (line 1, item 1 of a project file)"},
      {replaced(kSample1, "Wingwall, 1.5:1 Bevel (18-34 deg. Flare)", "Flared End Section"),
       "line 4, item 5 (Inlet Type): \"Flared End Section\" is not an inlet type the list offers "
       "for that culvert"},
  };
  for (const auto& c : cases) {
    Session session("3/14/2005");
    try {
      session.openProjectText(c.bytes, "hostile.zlk");
      // Reached only when the bytes open without an exception, which is itself a failure; the
      // expected cause identifies the case.
      ADD_FAILURE() << c.cause;
    } catch (const ProjectReadError& error) {
      EXPECT_EQ(error.cause(), c.cause);
      EXPECT_EQ(readFailureText(error), readFailureMessage(error.description()) + "\n\n" + c.cause);
    }
  }
}

}  // namespace
}  // namespace zelk::form
