#include <clocale>
#include <string>
#include <vector>

#include "cli/commands.h"
#include "files/atomic_write.h"

int main(int argc, char** argv) {
  // The user's locale, as every program of the desktop takes it (Qt sets it too when a
  // command draws); no number, text or file of ZELK depends on it.
  std::setlocale(LC_ALL, "");
  zelk::files::reportFileSizeLimitAsFailure();
  const std::vector<std::string> arguments(argv + 1, argv + argc);
  return zelk::cli::runAndPrint(arguments);
}
