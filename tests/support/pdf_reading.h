#pragma once

#include <array>
#include <cstdio>
#include <memory>
#include <string>

namespace zelk::test {

// What a command prints on standard output ("" when it cannot be started).
inline std::string outputOf(const std::string& command) {
  std::string output;
  std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
  if (!pipe) return output;
  std::array<char, 4096> buffer{};
  while (const std::size_t read = std::fread(buffer.data(), 1, buffer.size(), pipe.get())) {
    output.append(buffer.data(), read);
  }
  return output;
}

// The text of a PDF as pdftotext lays it out.
inline std::string pdfText(const std::string& path) {
  return outputOf("pdftotext -layout '" + path + "' - 2>/dev/null");
}

// What pdfinfo says of a PDF's page ("595 x 842 pts (A4)"); all it says when it names none.
inline std::string pdfPageSize(const std::string& path) {
  const std::string info = outputOf("pdfinfo '" + path + "' 2>/dev/null");
  const auto at = info.find("Page size:");
  if (at == std::string::npos) return info;
  const auto from = info.find_first_not_of(' ', at + 10);
  return info.substr(from, info.find('\n', at) - from);
}

}  // namespace zelk::test
