/*
 * Builds JSON text by appending to one string, with a single flag remembering whether the next
 * item needs a comma before it. Keys, values and opening brackets consult that flag, and closing
 * brackets set it again for whatever follows. Nesting is not tracked, so the caller must pair the
 * begin and end calls and follow each key with one value.
 */
#include "cli/json_writer.h"

#include <charconv>
#include <cmath>
#include <cstdio>

namespace zelk::cli {

namespace {

template <typename Number>
std::string shortest(Number number) {
  // JSON has no literal for infinity or NaN, so both become null.
  if (!std::isfinite(number)) return "null";
  char buffer[64];
  // Without a precision, to_chars gives the shortest text that round-trips for the type passed.
  // Widening a float first would turn 0.1 into 0.10000000149011612. No terminator is written, so
  // result.ptr marks the end.
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, number);
  return std::string(buffer, result.ptr);
}

}  // namespace

std::string shortestText(float number) { return shortest(number); }
std::string shortestText(double number) { return shortest(number); }

std::string jsonString(std::string_view text) {
  std::string quoted = "\"";
  for (const char c : text) {
    // Where char is signed, a byte such as 0xE9 is negative and would pass the test for control
    // characters below.
    const auto byte = static_cast<unsigned char>(c);
    switch (c) {
      case '"':
        quoted += "\\\"";
        break;
      case '\\':
        quoted += "\\\\";
        break;
      case '\n':
        quoted += "\\n";
        break;
      case '\r':
        quoted += "\\r";
        break;
      case '\t':
        quoted += "\\t";
        break;
      default:
        if (byte < 0x20) {
          char escaped[8];
          std::snprintf(escaped, sizeof escaped, "\\u%04x", byte);
          quoted += escaped;
        } else if (byte >= 0x80) {
          // Project texts are single-byte (Latin-1): each byte is its own code point.
          quoted += static_cast<char>(0xC0 | (byte >> 6));
          // For 0xE9 the lead byte is 0xC0 | 3 = 0xC3 and this one is 0x80 | 0x29 = 0xA9, the
          // UTF-8 form of U+00E9.
          quoted += static_cast<char>(0x80 | (byte & 0x3F));
        } else {
          quoted += c;
        }
    }
  }
  quoted += '"';
  return quoted;
}

void JsonWriter::separate() {
  if (m_needsComma) m_text += ", ";
  m_needsComma = true;
}

void JsonWriter::beginObject() {
  separate();
  m_text += '{';
  m_needsComma = false;
}

void JsonWriter::endObject() {
  m_text += '}';
  m_needsComma = true;
}

void JsonWriter::beginArray() {
  separate();
  m_text += '[';
  m_needsComma = false;
}

void JsonWriter::endArray() {
  m_text += ']';
  m_needsComma = true;
}

void JsonWriter::key(std::string_view name) {
  separate();
  m_text += jsonString(name);
  m_text += ": ";
  // The value belongs to this key, so its own call to separate() must not put a comma after the
  // colon.
  m_needsComma = false;
}

void JsonWriter::value(std::string_view text) {
  separate();
  m_text += jsonString(text);
}

void JsonWriter::value(float number) {
  separate();
  m_text += shortestText(number);
}

void JsonWriter::value(double number) {
  separate();
  m_text += shortestText(number);
}

void JsonWriter::value(int number) {
  separate();
  m_text += std::to_string(number);
}

}  // namespace zelk::cli
