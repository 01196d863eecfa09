/*
 * Converts between the program's byte strings and Qt's QString, with a separate function for each
 * encoding, because the same bytes above 127 read differently as Latin-1 and as UTF-8.
 */
#include "gui/qt_text.h"

#include <QByteArray>
#include <QFile>

namespace zelk::gui {

QString fromRecordText(std::string_view text) {
  return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}

std::string toRecordText(const QString& text) { return text.toLatin1().toStdString(); }

QString fromPath(const std::string& path) {
  return QFile::decodeName(QByteArray::fromStdString(path));
}

std::string toPath(const QString& path) { return QFile::encodeName(path).toStdString(); }

QString fromProgramText(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

QString fromMessageText(std::string_view text) {
  QString lines = fromProgramText(text);
  // CR LF pairs go first: replacing bare CRs first would turn "a\r\nb" into two line feeds and
  // show an empty line between a and b.
  lines.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  lines.replace(QLatin1Char('\r'), QLatin1Char('\n'));
  return lines;
}

}  // namespace zelk::gui
