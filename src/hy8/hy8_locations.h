#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zelk::hy8 {

// How the paths of HY-8's files are written on this system: with drive letters, or as
// POSIX paths into the drives of a Wine prefix, under which HY-8 runs where the system
// has no drive letters.
enum class PathStyle { DriveLetters, Wine };

#ifdef _WIN32
inline constexpr PathStyle kHostPathStyle = PathStyle::DriveLetters;
#else
inline constexpr PathStyle kHostPathStyle = PathStyle::Wine;
#endif

// The question that asks for the name of the HY-8 files, and the name it offers.
inline constexpr const char* kNameQuestion =
    "Please enter the filename to be used in HY8\rOr,click on OK to use ZELK in HY8";
inline constexpr const char* kDefaultName = "ZELK";

// Returns the message that explains how to go on in HY-8 after the files are written for
// `name`.
std::string hy8InstructionsMessage(const std::string& name);

// Returns the name the user typed with everything from the first "." on dropped
// ("culv.dat" gives "culv").
std::string hy8BaseName(std::string_view answer);

// Returns the message that refuses a typed file name, or nothing when the name can be
// used. Refused: a path separator or a character no file name can hold (/ \ : * ? " < > |
// and control characters), nothing before the first ".", and the device names of HY-8's
// system (CON, NUL, COM1...), which would swallow the file. An empty answer is the user's
// cancel, not a refusal: it gives nothing.
std::optional<std::string> refusedNameMessage(std::string_view answer);

// Returns the drive letter of HY-8's data folder: the second character of the second line
// of HY-8's configuration text (a line "D:\HY8DATA" in double quotes gives 'D').
// Throws text::RunTimeError 62 "Input past end of file" when there is no second line, and
// 52 "Bad file name or number" when its second character is not a letter.
char dataDriveLetter(std::string_view configurationText);

// Returns the path of HY-8's configuration file: on drive-letter paths the first three
// characters of the HY-8 path followed by "HY8\HY8.CNF" ("C:\HY8\HY8.EXE" gives
// "C:\HY8\HY8.CNF"); under Wine the same file within the Wine drive of the HY-8 path.
std::string configurationFilePath(std::string_view hy8Path,
                                  PathStyle style = PathStyle::DriveLetters);

// Where the files handed to HY-8 go and how HY-8 is started.
struct Hy8Locations {
  std::string configurationFile;          // HY-8's configuration file, read for the data drive
  std::string inputFile;                  // the energy-dissipator input file, name.INP
  std::string performanceFile;            // the performance file, name.PC
  std::string workingFolder;              // the folder made current while HY-8 starts
  std::vector<std::string> startCommand;  // the program and its arguments
};

// Computes the locations from the HY-8 path (the program file the user chose), the text
// of HY-8's configuration file, the base name of the files and the path style. Throws
// what dataDriveLetter throws.
Hy8Locations hy8Locations(std::string_view hy8Path, std::string_view configurationText,
                          std::string_view baseName, PathStyle style);

// Returns the locations with each folder and file that exists under another case written
// as it is on disk, as Wine finds them; parts that do not exist stay as written. Wine
// prefixes live on file systems where case matters, while HY-8's names ("HY8", "Hy8",
// "HY8.CNF") were written for one where it does not.
Hy8Locations spelledAsOnDisk(Hy8Locations locations);

}  // namespace zelk::hy8
