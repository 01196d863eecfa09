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

#include "files/project_file.h"
#include "form/input/input_form.h"
#include "form/session.h"
#include "hostile_files.h"
#include "model/codes.h"
#include "model/project_record.h"
#include "text/general_number.h"
#include "text/run_time_error.h"

namespace zelk::form {
namespace {

using hostile::HostileCase;
using hostile::kBox;
using hostile::kIrregular;
using model::UnitSystem;

constexpr const char* kToday = "3/14/2005";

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

INSTANTIATE_TEST_SUITE_P(Files, HostileFiles,
                         testing::Combine(testing::ValuesIn(hostile::hostileCases()),
                                          testing::Values(UnitSystem::English, UnitSystem::Metric)),
                         [](const auto& info) {
                           return std::get<0>(info.param).name +
                                  (std::get<1>(info.param) == UnitSystem::Metric ? "_Metric"
                                                                                 : "_English");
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
