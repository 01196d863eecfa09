/*
 * Converts between Qt strings and the program's byte strings, with the encoding chosen by the kind
 * of text: project records, file paths or program messages.
 */
#include "gui/qt_text.h"

#include <QByteArray>
#include <QFile>

#include "text/code_page.h"

namespace zelk::gui {

QString fromRecordText(std::string_view text) {
  QString shown;
  shown.reserve(static_cast<qsizetype>(text.size()));
  for (const char c : text) {
    // The unsigned cast keeps bytes above 127 positive where char is signed: 0xE9 is looked up as
    // 233, not -23.
    shown +=
        QChar(static_cast<char16_t>(text::characterOfProjectByte(static_cast<unsigned char>(c))));
  }
  return shown;
}

std::string toRecordText(const QString& text) {
  std::string record;
  record.reserve(static_cast<std::size_t>(text.size()));
  // Whole code points, so a character stored as a surrogate pair becomes one "?", not two.
  for (const char32_t character : text.toUcs4()) {
    record += text::projectByteOf(character).value_or('?');
  }
  return record;
}

QString fromPath(const std::string& path) {
  return QFile::decodeName(QByteArray::fromStdString(path));
}

std::string toPath(const QString& path) { return QFile::encodeName(path).toStdString(); }

QString fromProgramText(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

QString fromMessageText(std::string_view text) {
  QString lines = fromProgramText(text);
  // Pairs go first; otherwise each CR LF would end as two line breaks.
  lines.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  lines.replace(QLatin1Char('\r'), QLatin1Char('\n'));
  return lines;
}

}  // namespace zelk::gui
