#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

// Every test program starts as the programs do in a user's session: with the locale its
// environment names (Qt sets it so for every window program). Running the suite under a
// decimal-comma or Turkish locale then puts every conversion of the program to the test.
//
// ctest runs test programs side by side, several of them over the same fixtures; each
// program writes its files in a folder of its own, so that no test reads a file another
// program is writing. The folder goes when the program ends.
int main(int argc, char** argv) {
  std::setlocale(LC_ALL, "");
  testing::InitGoogleMock(&argc, argv);

  std::string folder = testing::TempDir() + "zelk-test-XXXXXX";
  const bool ownFolder = ::mkdtemp(folder.data()) != nullptr;
  if (ownFolder) {
    ::setenv("TEST_TMPDIR", folder.c_str(), 1);
  }
  const int status = RUN_ALL_TESTS();
  if (ownFolder) {
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
  }
  return status;
}
