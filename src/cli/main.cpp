#include <iostream>
#include <string>
#include <vector>

#include "cli/commands.h"

int main(int argc, char** argv) {
  const std::vector<std::string> arguments(argv + 1, argv + argc);
  const zelk::cli::CommandResult result = zelk::cli::runCommand(arguments);
  std::cout << result.output;
  std::cerr << result.errors;
  return result.status;
}
