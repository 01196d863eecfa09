#include "hy8/hy8_locations.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <system_error>

#include "text/code_page.h"
#include "text/letter_case.h"
#include "text/run_time_error.h"

namespace zelk::hy8 {
namespace {

bool isLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

bool isForbiddenInName(char c) {
  return static_cast<unsigned char>(c) < 0x20 ||
         std::string_view("/\\:*?\"<>|").find(c) != std::string_view::npos;
}

bool isDeviceName(std::string_view name) {
  static constexpr std::array<std::string_view, 4> kDevices{"CON", "PRN", "AUX", "NUL"};
  for (std::string_view device : kDevices) {
    if (text::equalsIgnoringCase(name, device)) return true;
  }
  return name.size() == 4 &&
         (text::equalsIgnoringCase(name.substr(0, 3), "COM") ||
          text::equalsIgnoringCase(name.substr(0, 3), "LPT")) &&
         name[3] >= '1' && name[3] <= '9';
}

// The letter of the Wine drive folder that holds a path, and where that letter stands:
// the folder "drive_c" of a prefix, or its link "dosdevices/c:". The folder nearest the
// program wins, so a prefix kept below a folder that happens to look like a drive still
// works.
struct WineDrive {
  std::size_t letterAt = std::string_view::npos;
  std::size_t rootEnd = 0;  // one past the drive folder's name
};

WineDrive wineDriveOf(std::string_view path) {
  WineDrive drive;
  std::string_view previous;
  std::size_t start = 0;
  while (start <= path.size()) {
    const std::size_t end = std::min(path.find('/', start), path.size());
    const std::string_view folder = path.substr(start, end - start);
    // The last part is the program file, never a drive.
    if (end == path.size()) break;
    if (folder.size() == 7 && folder.substr(0, 6) == "drive_" && isLetter(folder[6])) {
      drive = {start + 6, end};
    } else if (folder.size() == 2 && isLetter(folder[0]) && folder[1] == ':' &&
               previous == "dosdevices") {
      drive = {start, end};
    }
    previous = folder;
    start = end + 1;
  }
  return drive;
}

// The folder that stands for the root of a drive, ending in its separator; drive 0 means
// the drive that holds HY-8 itself. This is the one place where the path styles differ.
// Under Wine the other drives are the sibling folders of HY-8's drive folder. A POSIX
// path outside any Wine drive has no drives at all: the folder that holds the program
// then stands for every drive, so that HY-8's files stay together beside it.
std::string driveRootFolder(std::string_view hy8Path, char drive, PathStyle style) {
  if (style == PathStyle::DriveLetters) {
    if (drive == 0) return std::string(hy8Path.substr(0, 3));
    return std::string{drive} + ":\\";
  }
  const WineDrive wineDrive = wineDriveOf(hy8Path);
  if (wineDrive.letterAt == std::string_view::npos) {
    const std::size_t slash = hy8Path.rfind('/');
    return slash == std::string_view::npos ? std::string()
                                           : std::string(hy8Path.substr(0, slash + 1));
  }
  std::string root(hy8Path.substr(0, wineDrive.rootEnd));
  if (drive != 0 && text::asciiLower(root[wineDrive.letterAt]) != text::asciiLower(drive)) {
    root[wineDrive.letterAt] = text::asciiLower(drive);
  }
  return root + "/";
}

char separatorOf(PathStyle style) { return style == PathStyle::DriveLetters ? '\\' : '/'; }

// Splits a configuration text into lines ended by CR LF, LF or CR.
std::vector<std::string_view> linesOf(std::string_view text) {
  std::vector<std::string_view> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    const std::size_t end = std::min(text.find_first_of("\r\n", start), text.size());
    lines.push_back(text.substr(start, end - start));
    start = end;
    if (start < text.size() && text[start] == '\r') ++start;
    if (start < text.size() && text[start] == '\n') ++start;
  }
  return lines;
}

// One path with each part that exists only under another case replaced by its spelling
// on disk. Of several such spellings the first in name order is taken.
std::string spelledPath(const std::string& path) {
  namespace fs = std::filesystem;
  std::string resolved;
  bool isLost = false;
  std::size_t start = 0;
  while (start <= path.size()) {
    const std::size_t end = std::min(path.find('/', start), path.size());
    std::string part = path.substr(start, end - start);
    if (!part.empty() && !isLost) {
      std::error_code error;
      if (!fs::exists(resolved + part, error)) {
        std::string found;
        const fs::path folder = resolved.empty() ? fs::path(".") : fs::path(resolved);
        for (fs::directory_iterator entry(folder, error), last; !error && entry != last;
             entry.increment(error)) {
          const std::string name = entry->path().filename().string();
          if (text::equalsIgnoringCase(name, part) && (found.empty() || name < found)) found = name;
        }
        if (found.empty()) {
          isLost = true;
        } else {
          part = found;
        }
      }
    }
    resolved += part;
    if (end < path.size()) resolved += '/';
    start = end + 1;
  }
  return resolved;
}

}  // namespace

std::string hy8InstructionsMessage(const std::string& name) {
  const char cr = '\r';
  return std::string("HY8 input and output files have been created") + cr +
         "HY8 should be used only for Energy Dissipation at this time" + cr +
         "Any other option will create errors and the Dissipator option will not operate "
         "properly" +
         cr + " " + cr + "Follow steps to start Energy Dissipator" + cr +
         "Step1: Press \"D\" then type \"" + name + "\" to set up Culvert and Output files" + cr +
         "Step2: Press \"J\" to enter the Engery Dissipator";
}

std::string hy8BaseName(std::string_view answer) {
  return std::string(answer.substr(0, answer.find('.')));
}

std::optional<std::string> refusedNameMessage(std::string_view answer) {
  if (answer.empty()) return std::nullopt;
  const std::string quoted = "The file name \"" + std::string(answer) + "\" cannot be used: ";
  if (std::any_of(answer.begin(), answer.end(), isForbiddenInName)) {
    return quoted + "it may not contain / \\ : * ? \" < > | or a control character.";
  }
  const std::string baseName = hy8BaseName(answer);
  if (baseName.empty()) return quoted + "it needs a name before the \".\".";
  if (isDeviceName(baseName)) return quoted + "\"" + baseName + "\" is the name of a device.";
  if (const auto beyond = text::firstCharacterBeyondProjectText(baseName)) {
    return quoted + "the energy-dissipator program reads names in Windows-1252, which has no \"" +
           *beyond + "\".";
  }
  return std::nullopt;
}

char dataDriveLetter(std::string_view configurationText) {
  const std::vector<std::string_view> lines = linesOf(configurationText);
  if (lines.size() < 2) throw text::inputPastEndOfFile();
  const std::string_view secondLine = lines[1];
  if (secondLine.size() < 2 || !isLetter(secondLine[1])) throw text::badFileNameOrNumber();
  return secondLine[1];
}

std::string configurationFilePath(std::string_view hy8Path, PathStyle style) {
  const char separator = separatorOf(style);
  return driveRootFolder(hy8Path, 0, style) + "HY8" + separator + "HY8.CNF";
}

Hy8Locations hy8Locations(std::string_view hy8Path, std::string_view configurationText,
                          std::string_view baseName, PathStyle style) {
  const char separator = separatorOf(style);
  const std::string dataFolder =
      driveRootFolder(hy8Path, dataDriveLetter(configurationText), style) + "HY8" + separator;
  Hy8Locations locations;
  locations.configurationFile = configurationFilePath(hy8Path, style);
  locations.inputFile = dataFolder + std::string(baseName) + ".INP";
  locations.performanceFile = dataFolder + std::string(baseName) + ".PC";
  locations.workingFolder = driveRootFolder(hy8Path, 0, style) + "Hy8";
  if (style == PathStyle::Wine && text::endsWithIgnoringCase(hy8Path, ".exe")) {
    locations.startCommand = {"wine", std::string(hy8Path)};
  } else {
    locations.startCommand = {std::string(hy8Path)};
  }
  return locations;
}

Hy8Locations spelledAsOnDisk(Hy8Locations locations) {
  for (std::string* path : {&locations.configurationFile, &locations.inputFile,
                            &locations.performanceFile, &locations.workingFolder}) {
    *path = spelledPath(*path);
  }
  return locations;
}

}  // namespace zelk::hy8
