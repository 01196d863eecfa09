/*
 * Checks the description of the input window against the form it describes, then the questions and
 * titles that depend on the session's state. The layout must place the form's fields and lists
 * exactly once, in frames of a fixed order. The save question depends on the command, the changed
 * flag and whether discharges are entered, while the title depends on the file name alone.
 */
#include "form/input/input_form_layout.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

#include "form/input/input_form.h"
#include "form/session.h"

namespace zelk::form {
namespace {

using ::testing::ElementsAre;
using ::testing::UnorderedElementsAreArray;

TEST(InputFormLayoutTest, EveryFieldAndListStandsOnceInItsFrame) {
  std::vector<std::string> placed;
  std::vector<std::string> frames;
  for (const LayoutGroup& group : inputFormLayout()) {
    frames.push_back(group.caption);
    for (const LayoutControl& control : group.controls) {
      // Other kinds of control are left out, since only fields and lists have names to compare
      // with the form's own.
      if (control.kind == LayoutControl::Kind::Field || control.kind == LayoutControl::Kind::List) {
        placed.push_back(control.name);
      }
    }
  }
  std::vector<std::string> controls = InputForm::fieldNames();
  // Both iterators must belong to one container, so listNames() has to return a reference to the
  // same list at each call.
  controls.insert(controls.end(), InputForm::listNames().begin(), InputForm::listNames().end());
  // Order is free but repeats count, so a control placed twice fails just like one left out. The
  // frames below are compared in order.
  EXPECT_THAT(placed, UnorderedElementsAreArray(controls));
  EXPECT_THAT(frames, ElementsAre("Project Data", "Discharge Data", "Tailwater Data",
                                  "Culvert Data", "Culvert Profile Data"));
}

TEST(InputFormLayoutTest, OptionsAndButtonsCarryTheWindowsCaptions) {
  EXPECT_EQ(optionCaption("optCircle"), "Circular Pipe");
  EXPECT_EQ(optionCaption("optTWirregular"), "Irregular Downstream Channel");
  EXPECT_THROW(optionCaption("optNone"), std::out_of_range);
  // Stops the test before the index below could run past the end. The trailing space in that
  // caption is part of the expected text.
  ASSERT_EQ(analysisButtons().size(), 2U);
  EXPECT_EQ(analysisButtons()[1].caption, "Press Button to Analyze Design Discharge ");
}

// Before a command replaces or leaves the project: which question, in which state.
struct SaveQuestionCase {
  const char* name;
  LeavingCommand command;
  bool typeDischarges;
  bool changed;
  const char* question;  // "" for none
};

class SaveQuestionTest : public testing::TestWithParam<SaveQuestionCase> {};

TEST_P(SaveQuestionTest, AsksOnlyWhenWorkCanBeLost) {
  const SaveQuestionCase& c = GetParam();
  Session session("3/14/2005");
  session.fileName = "/tmp/culvert.zlk";
  if (c.typeDischarges) {
    for (const char* field : {"txtMinDischarge", "txtDesDischarge", "txtMaxDischarge"}) {
      session.input.setText(field, "100");
    }
  }
  // The flag is set after typing because setText can raise it; NewWithDischarges needs entered
  // discharges with the flag down.
  session.input.setFileChanged(c.changed);
  const std::optional<Message> question = saveQuestionBefore(c.command, session);
  EXPECT_EQ(question ? question->text : std::string(), c.question);
}

// New asks when either discharges or changes are present. Open and Exit look at the flag alone, so
// discharges without a change raise no question there.
INSTANTIATE_TEST_SUITE_P(
    Commands, SaveQuestionTest,
    testing::Values(SaveQuestionCase{"NewUnchanged", LeavingCommand::New, false, false, ""},
                    SaveQuestionCase{"NewWithDischarges", LeavingCommand::New, true, false,
                                     "Save current file?"},
                    SaveQuestionCase{"NewChanged", LeavingCommand::New, false, true,
                                     "Save current file?"},
                    SaveQuestionCase{"OpenWithDischarges", LeavingCommand::Open, true, false, ""},
                    SaveQuestionCase{"OpenChanged", LeavingCommand::Open, false, true,
                                     "WISH TO SAVE : /tmp/culvert.zlk BEFORE OPENING OTHER FILE ?"},
                    SaveQuestionCase{"ExitUnchanged", LeavingCommand::Exit, true, false, ""},
                    SaveQuestionCase{"ExitChanged", LeavingCommand::Exit, false, true,
                                     "WISH TO SAVE FILE BEFORE EXITING ?"}),
    [](const testing::TestParamInfo<SaveQuestionCase>& info) { return info.param.name; });

TEST(SessionTitleTest, UntitledInAnyCaseUntilTheProjectHasAFile) {
  Session session("3/14/2005");
  EXPECT_EQ(session.windowTitle(), "ZELK : UNTITLED");
  // Blanks around the word and its case are ignored, so this still counts as having no file.
  session.fileName = " untitled ";
  EXPECT_TRUE(session.isUntitled());
  session.fileName = "/data/Culvert.zlk";
  EXPECT_FALSE(session.isUntitled());
  EXPECT_EQ(session.windowTitle(), "/data/Culvert.zlk");
}

}  // namespace
}  // namespace zelk::form
