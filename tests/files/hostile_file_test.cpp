// Damaged and hostile project files opened through the program's own open path
// (Session::openProject). A file that cannot be read gives the read-failure message and
// leaves the record, the input form and the file name exactly as the project opened before
// it; a file that reads gives a clear analysis outcome, never a crash or a hang.

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/analysis_error.h"
#include "files/project_file.h"
#include "form/input/input_form.h"
#include "form/session.h"
#include "model/codes.h"
#include "model/project_record.h"
#include "text/general_number.h"
#include "text/run_time_error.h"

namespace zelk::form {
namespace {

using model::UnitSystem;

constexpr const char* kToday = "3/14/2005";

// A double broken-back box with a trapezoidal downstream channel.
const std::string kBox =
    "\"Culvert A\",\"Sta 12+50\",\"3/14/2005\"\r\n"
    "50,300,600,2\r\n"
    "0,2,2,2,10,0,.002,.035\r\n"
    "0,0,6,4,\"Wingwall, 1.5:1 Bevel (18-34 deg. Flare)\",.012,.012\r\n"
    "0,100,20,99,120,60,200,58\r\n"
    "2,2,2\r\n";

// A corrugated metal pipe over an irregular downstream channel of eight coordinates, both
// overbanks and the main channel (option 2), banks at coordinates 3 and 6.
const std::string kIrregularHead =
    "\"Sample 2: Pine Hollow road\",\"Sta 22+10\",\"3/14/2005\"\r\n"
    "20,120,250,1\r\n"
    "0,2,0,0,0,0,0,0\r\n"
    "5,2,0,0,\"Flared End Section\",.024,.024\r\n"
    "0,250,0,250,80,230,200,229\r\n"
    "3,1,1\r\n"
    "0,236\r\n20,233\r\n40,231\r\n50,229\r\n60,228.5\r\n70,229.2\r\n90,231.5\r\n110,235\r\n"
    "0,0\r\n0,0\r\n0,0\r\n0,0\r\n0,0\r\n0,0\r\n0,0\r\n"
    ".06,.035,.06\r\n";
const std::string kIrregular = kIrregularHead + ".005,2,8,3,6\r\n";

std::string replaced(std::string bytes, const std::string& from, const std::string& to) {
  const auto at = bytes.find(from);
  if (at == std::string::npos) throw std::logic_error("no '" + from + "' in the base file");
  return bytes.replace(at, from.size(), to);
}

// The irregular project with its last line (slope, option, count, left bank, right bank).
std::string irregularWith(const std::string& lastLine) {
  return kIrregularHead + lastLine + "\r\n";
}

std::string binaryBytes() {
  std::string bytes;
  for (int round = 0; round < 4; ++round) {
    for (int c = 0; c < 256; ++c) bytes += static_cast<char>(c);
  }
  return bytes;
}

// Everything an open may change, as one text, so that a difference shows where it is.
std::string stateOf(Session& session) {
  std::ostringstream out;
  const InputForm& form = session.input;
  for (const std::string& name : InputForm::fieldNames()) {
    const FieldState& field = form.field(name);
    out << name << "=" << field.text << "|" << field.enabled << field.captionEnabled
        << static_cast<int>(field.colour) << "\n";
  }
  for (const std::string& name : InputForm::listNames()) {
    const ListState& list = form.list(name);
    out << name << "=" << list.selected << "|" << list.enabled << list.captionEnabled << "|";
    for (const std::string& entry : list.entries) out << entry << ";";
    out << "\n";
  }
  out << "options=" << static_cast<int>(form.tailwater()) << static_cast<int>(form.barrel())
      << static_cast<int>(form.profile()) << " units=" << static_cast<int>(form.unitSystem())
      << " changed=" << form.fileChanged() << " file=" << session.fileName << "\n";
  // The irregular channel window exists once the unit menu was used (it converts it).
  if (form.hasIrregularChannelForm()) {
    const IrregularChannelForm& irregular = session.input.irregularChannelForm();
    for (const std::string& name : IrregularChannelForm::fieldNames()) {
      out << name << "=" << irregular.text(name) << " ";
    }
    out << "\n";
  }

  // The record: every item of the file (the irregular block included, whatever the
  // tailwater option) and the fields the form's rules set beside them.
  model::ProjectRecord record = session.record;
  const float tailwaterOption = record.TWOption;
  record.TWOption = model::code::kIrregularChannel;
  out << files::projectFileText(record, UnitSystem::English);
  const model::ProjectRecord& r = session.record;
  for (float value :
       {tailwaterOption, r.Q, r.CulvertShape, r.CulvertSpan, r.CulvertRise, r.Ke, r.Ks, r.PolyA,
        r.PolyB, r.PolyC, r.PolyD, r.PolyE, r.PolyF, r.TWType, r.InletStaEntered}) {
    out << text::fileTextOfSingle(value) << ",";
  }
  out << r.Gravity << "," << r.ManningC << "\n";
  return out.str();
}

class HostileFileTest : public testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = testing::TempDir() + "zelk-hostile-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    m_folder = pattern;
  }
  void TearDown() override { std::filesystem::remove_all(m_folder); }

  std::string write(const std::string& name, const std::string& bytes) const {
    const std::string path = m_folder + "/" + name;
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
  }

  // Opens `path` after a good project; returns the description of a read failure, having
  // checked that the session still holds the good project unchanged.
  std::optional<std::string> openAfterGoodProject(Session& session, const std::string& path) {
    session.openProject(write("good.zlk", kIrregular));
    const std::string before = stateOf(session);
    try {
      session.openProject(path);
    } catch (const text::RunTimeError& error) {
      EXPECT_EQ(stateOf(session), before) << "a failed read changed the open project";
      return error.description();
    }
    EXPECT_EQ(session.fileName, path);
    return std::nullopt;
  }

  std::string m_folder;
};

void expectCleanOutcome(const RunOutcome& outcome, const Session& session) {
  if (!outcome.completed) {
    ASSERT_FALSE(outcome.messages.empty()) << "a run stopped without a message";
    return;
  }
  EXPECT_TRUE(std::isfinite(session.results->DHW) && std::isfinite(session.results->DOUT) &&
              std::isfinite(session.results->VOUT));
}

// What opening a hostile file must come to: the read-failure description, or a file that
// reads and whose design run completes (`message` empty) or stops with `message`.
struct HostileCase {
  std::string name;
  std::string bytes;
  std::string readFailure;  // the description of the read failure; empty when it reads
  std::string message;      // the design run's stopping message; empty when it completes
};

void PrintTo(const HostileCase& c, std::ostream* os) { *os << c.name; }

class HostileFiles : public HostileFileTest,
                     public testing::WithParamInterface<std::tuple<HostileCase, UnitSystem>> {};

TEST_P(HostileFiles, FailToReadOrAnalyseCleanly) {
  const auto& [c, units] = GetParam();
  Session session(kToday);
  if (units == UnitSystem::Metric) session.input.chooseMetric();
  const std::optional<std::string> failure =
      openAfterGoodProject(session, write("hostile.zlk", c.bytes));
  if (!c.readFailure.empty()) {
    ASSERT_TRUE(failure.has_value()) << "the file read";
    EXPECT_EQ(readFailureMessage(*failure), " Program Error: " + c.readFailure + " RadingTheFile ");
    return;
  }
  ASSERT_FALSE(failure.has_value()) << *failure;
  const RunOutcome design = session.runDesign();
  expectCleanOutcome(design, session);
  EXPECT_EQ(design.completed ? std::string() : design.messages.back().text, c.message);
  expectCleanOutcome(session.runRange(), session);
}

const std::string kIrregularCountMessage =
    "Irregular channel: the number of cross-section coordinates must be between 3 and 15.";
const std::string kLeftBankMessage =
    "Irregular channel: the coordinate number of the left channel boundary must be between 1 "
    "and 8.";
const std::string kRightBankMessage =
    "Irregular channel: the coordinate number of the right channel boundary must be between 1 "
    "and 8.";
const std::string kFortyDigits = "1234567890123456789012345678901234567890";

INSTANTIATE_TEST_SUITE_P(
    Files, HostileFiles,
    testing::Combine(
        testing::Values(
            HostileCase{"Empty", "", "Input past end of file", ""},
            HostileCase{"Binary", binaryBytes(), "Type mismatch", ""},
            HostileCase{"UnclosedQuote", replaced(kBox, "Flare)\"", "Flare)"),
                        "Input past end of file", ""},
            HostileCase{
                "UnknownInletType",
                replaced(kBox, "Wingwall, 1.5:1 Bevel (18-34 deg. Flare)", "Flared End Section"),
                "Invalid inlet type", ""},
            HostileCase{"PipeInletOfAnotherMaterial",
                        replaced(kIrregular, "Flared End Section", "Groove End Projecting"),
                        "Invalid inlet type", ""},
            HostileCase{"BeyondADouble", replaced(kBox, "600,2", "1e999,2"), "Overflow", ""},
            HostileCase{"BeyondASingle", replaced(kBox, ".002,.035", "3.5e38,.035"), "Overflow",
                        ""},
            HostileCase{"NotANumber", replaced(kBox, ".002,.035", ".002,nan"), "Type mismatch", ""},
            HostileCase{"Infinity", replaced(kBox, "0,100,20", "inf,100,20"), "Type mismatch", ""},
            HostileCase{"NegativeInfinity", replaced(kIrregular, "60,228.5", "60,-inf"),
                        "Type mismatch", ""},
            HostileCase{"FortyDigitDischarge",
                        replaced(kBox, "50,300,600", "50,300," + kFortyDigits), "Overflow", ""},
            HostileCase{"FortyDigitCount", irregularWith(".005,2," + kFortyDigits + ",3,6"),
                        "Overflow", ""},
            HostileCase{"CountBeyondAnInteger", irregularWith(".005,2,32768,3,6"), "Overflow", ""},
            HostileCase{"HundredThousandDigits",
                        replaced(kBox, "50,300", "50,3" + std::string(100000, '0')), "Overflow",
                        ""},
            HostileCase{"MinusZero", replaced(kBox, "0,100,20,99", "-0,100,20,99"), "", ""},
            HostileCase{"FortyDigitFraction",
                        replaced(kBox, "0,100,20,99", "." + std::string(39, '0') + "1,100,20,99"),
                        "", ""},
            HostileCase{"ZerosBeforeTheDischarge",
                        replaced(kBox, "50,300", "50," + std::string(100000, '0') + "300"), "", ""},
            HostileCase{"HundredThousandCharacterText",
                        replaced(kBox, "Culvert A", std::string(100000, 'A')), "", ""},
            HostileCase{"CoordinateCount32767", irregularWith(".005,2,32767,3,6"), "",
                        kIrregularCountMessage},
            HostileCase{"CoordinateCountNegative", irregularWith(".005,2,-32768,3,6"), "",
                        kIrregularCountMessage},
            HostileCase{"LeftBankZero", irregularWith(".005,2,8,0,6"), "", kLeftBankMessage},
            HostileCase{"LeftBankBeyondTheCount", irregularWith(".005,2,8,9,6"), "",
                        kLeftBankMessage},
            HostileCase{"LeftBankLargest", irregularWith(".005,1,8,32767,0"), "", kLeftBankMessage},
            HostileCase{"RightBankBeyondTheCount", irregularWith(".005,2,8,3,9"), "",
                        kRightBankMessage},
            HostileCase{"RightBankNegative", irregularWith(".005,3,8,3,-32768"), "",
                        kRightBankMessage},
            HostileCase{"UnusedRightBankOutOfRange", irregularWith(".005,4,8,3,32767"), "", ""},
            HostileCase{"SubchannelOptionOutOfRange", irregularWith(".005,5,8,3,6"), "",
                        "Irregular channel: the subchannel option must be 1, 2, 3 or 4."},
            // The inlet's weir and orifice fits walk the trial discharge in steps of 0.02 and
            // 0.2 cfs; past a million steps the run ends instead of walking for seconds.
            HostileCase{
                "WeirFitBeyondTheStepLimit",
                replaced(replaced(kBox, "0,0,6,4,", "0,0,5,1000,"), "50,300,600,2", "1,50,100,1"),
                "", engine::kAnalysisFailedMessage},
            HostileCase{"OrificeFitBeyondTheStepLimit",
                        replaced(kBox, "50,300,600,2", "50,250000,600000,1"), "",
                        engine::kAnalysisFailedMessage},
            HostileCase{"NulBytesInTheTexts", replaced(kBox, "Sta 12+50", std::string(3, '\0')), "",
                        ""}),
        testing::Values(UnitSystem::English, UnitSystem::Metric)),
    [](const auto& info) {
      return std::get<0>(info.param).name +
             (std::get<1>(info.param) == UnitSystem::Metric ? "_Metric" : "_English");
    });

// Every prefix of a good file that ends at an item separator (with or without it) fails with
// the end-of-file description and keeps the open project, until the prefix holds every
// item: a comma just before the end still announces the (empty) last item.
TEST_F(HostileFileTest, TruncatedAtEveryItemFailsAndKeepsTheOpenProject) {
  for (const std::string& good : {kBox, kIrregular}) {
    const std::size_t lastItem = good.rfind(',') + 1;
    Session session(kToday);
    for (std::size_t end = 0; end <= good.size(); ++end) {
      const bool endsAtSeparator =
          end == good.size() || good[end] == ',' || good[end] == '\r' || good[end] == '\n';
      if (!endsAtSeparator) continue;
      for (const std::size_t length : {end, std::min(end + 1, good.size())}) {
        const std::string prefix = good.substr(0, length);
        SCOPED_TRACE("prefix of " + std::to_string(length) + " bytes: ..." +
                     prefix.substr(prefix.size() > 30 ? prefix.size() - 30 : 0));
        const std::optional<std::string> failure =
            openAfterGoodProject(session, write("truncated.zlk", prefix));
        if (length < lastItem) {
          EXPECT_EQ(failure, "Input past end of file");
        } else {
          EXPECT_EQ(failure, std::nullopt);
          expectCleanOutcome(session.runDesign(), session);
        }
      }
    }
  }
}

// Paths that are not readable project files: the read fails at once (a named pipe would
// otherwise wait for a writer for ever, a device or a huge file be read for seconds and
// exhaust the memory) and the open project stays.
TEST_F(HostileFileTest, PathsThatAreNotProjectFilesFailAndKeepTheOpenProject) {
  const std::string fifo = m_folder + "/pipe.zlk";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  // Sparse files: their size costs no disk space.
  const auto sparseFile = [&](const std::string& name, std::uintmax_t size) {
    const std::string path = write(name, "");
    std::filesystem::resize_file(path, size);
    return path;
  };
  constexpr std::uintmax_t kLargest = 16 * 1024 * 1024;
  const struct {
    std::string path;
    std::string description;
  } cases[] = {
      {m_folder, "Path/File access error"},
      {fifo, "Path/File access error"},
      {"/dev/zero", "Path/File access error"},
      {sparseFile("huge.zlk", std::uintmax_t{64} << 30), "Path/File access error"},
      {sparseFile("one-byte-too-large.zlk", kLargest + 1), "Path/File access error"},
      // The largest file that is read: one text item of NUL bytes, then nothing.
      {sparseFile("largest.zlk", kLargest), "Input past end of file"},
      {m_folder + "/missing.zlk", "File not found"},
      {m_folder + "/good.zlk/inside.zlk", "File not found"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    Session session(kToday);
    EXPECT_EQ(openAfterGoodProject(session, c.path), c.description);
  }
}

}  // namespace
}  // namespace zelk::form
