#pragma once

#include <QString>
#include <string>
#include <string_view>

namespace zelk::gui {

// The texts of the project record are single-byte (Windows-1252), as the project file holds
// them; a character beyond it (which the text fields refuse) would be kept as "?".
QString fromRecordText(std::string_view text);
std::string toRecordText(const QString& text);

// File paths are the bytes the file system uses (UTF-8 here).
QString fromPath(const std::string& path);
std::string toPath(const QString& path);

// Messages and other program texts are UTF-8.
QString fromProgramText(std::string_view text);
// A message built with carriage returns between its lines (CR or CR LF), with its lines as
// lines: Qt draws a bare carriage return as nothing and runs the lines together.
QString fromMessageText(std::string_view text);

}  // namespace zelk::gui
