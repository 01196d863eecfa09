// The floor of a zelk-cli process: a C++ program that only reads a file and prints it, for
// process_bench to start side by side with zelk-cli design.
#include <unistd.h>

#include <fstream>
#include <iostream>
#include <sstream>

int main(int argc, char** argv) {
  if (argc != 2) return 64;
  std::ifstream file(argv[1], std::ios::binary);
  if (!file) return 2;
  std::ostringstream text;
  text << file.rdbuf();
  const std::string bytes = text.str();
  std::cout.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  std::cout.flush();
  return std::cout ? 0 : 2;
}
