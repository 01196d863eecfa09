#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "cli/commands.h"
#include "support/scoped_locale.h"

namespace zelk::cli {
namespace {

namespace fs = std::filesystem;

// Each folder under tests/golden holds a project file and the JSON that zelk-cli prints for
// it (design.json, and range.json where present). The expected texts were produced by this
// program and are compared exactly: a change in any number shows up here. A file named
// "metric" in the folder opens the project with the metric unit system chosen. Set
// ZELK_UPDATE_GOLDEN=1 to rewrite the expected files after a deliberate change.
const fs::path kGoldenRoot = fs::path(ZELK_SOURCE_DIR) / "tests" / "golden";

std::string readAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

std::vector<std::string> goldenCases() {
  std::vector<std::string> cases;
  for (const auto& entry : fs::directory_iterator(kGoldenRoot)) {
    if (entry.is_directory() && fs::exists(entry.path() / "project.zlk")) {
      cases.push_back(entry.path().filename().string());
    }
  }
  std::sort(cases.begin(), cases.end());
  return cases;
}

class Golden : public ::testing::TestWithParam<std::string> {};

CommandResult runGolden(const fs::path& folder, const std::string& verb) {
  Options options;
  options.verb = verb;
  options.files = {(folder / "project.zlk").string()};
  options.metric = fs::exists(folder / "metric");
  options.today = "3/14/2005";
  return verb == "design" ? designCommand(options) : rangeCommand(options);
}

TEST_P(Golden, CommandPrintsTheExpectedJson) {
  const fs::path folder = kGoldenRoot / GetParam();
  for (const std::string verb : {"design", "range"}) {
    const fs::path expectedPath = folder / (verb + ".json");
    if (!fs::exists(expectedPath) && verb == "range") continue;
    const CommandResult result = runGolden(folder, verb);
    // The project path appears in no output, so the text is the same on every machine.
    if (std::getenv("ZELK_UPDATE_GOLDEN") != nullptr) {
      std::ofstream(expectedPath, std::ios::binary) << result.output;
      continue;
    }
    ASSERT_TRUE(fs::exists(expectedPath)) << expectedPath;
    EXPECT_EQ(result.output, readAll(expectedPath)) << GetParam() << " " << verb;
    const bool isError = result.output.starts_with("{\"kind\": \"error\"");
    EXPECT_EQ(result.status, isError ? kExitFailed : 0);
  }
}

// A decimal-comma or Turkish locale, set as Qt or a host program sets it, changes no
// number and no text: every object is the one the C locale gives.
TEST_P(Golden, EveryLocalePrintsTheSameJson) {
  const fs::path folder = kGoldenRoot / GetParam();
  for (const std::string verb : {"design", "range"}) {
    const fs::path expectedPath = folder / (verb + ".json");
    if (!fs::exists(expectedPath)) continue;
    for (const std::string& locale : test::kHostileLocales) {
      const test::ScopedLocale scoped(locale);
      EXPECT_EQ(runGolden(folder, verb).output, readAll(expectedPath))
          << GetParam() << " " << verb << " under " << locale;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, Golden, ::testing::ValuesIn(goldenCases()), [](const auto& info) {
  std::string name = info.param;
  std::replace(name.begin(), name.end(), '-', '_');
  return name;
});

}  // namespace
}  // namespace zelk::cli
