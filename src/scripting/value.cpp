#include "scripting/value.h"

#include <charconv>
#include <cmath>
#include <stdexcept>
#include <utility>

#include "text/code_page.h"
#include "text/float_chars.h"

namespace zelk::scripting {

namespace {

// Appends the shortest text of a number, "null" for one that is not finite.
template <typename Number>
void appendShortest(std::string& text, Number number) {
  if (!std::isfinite(number)) {
    text += "null";
    return;
  }
  char buffer[64];
  const auto result = text::toChars(buffer, buffer + sizeof buffer, number);
  text.append(buffer, result.ptr);
}

// Whether a text goes into a JSON string literal as it is: printable ASCII, no quote and no
// backslash (every key and most texts of a result object).
bool isPlainAscii(std::string_view text) {
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte >= 0x7F || c == '"' || c == '\\') return false;
  }
  return true;
}

// Appends a string literal as jsonString (or systemJsonString) writes it, a plain text
// without making the literal apart first.
template <typename Literal>
void appendString(std::string& text, std::string_view string, Literal literal) {
  if (isPlainAscii(string)) {
    text += '"';
    text += string;
    text += '"';
  } else {
    text += literal(string);
  }
}

void writeJson(const Value& value, std::string& text) {
  struct Writer {
    std::string& text;
    void operator()(std::nullptr_t) const { text += "null"; }
    void operator()(bool yes) const { text += yes ? "true" : "false"; }
    void operator()(int number) const {
      char digits[16];
      text.append(digits, std::to_chars(digits, digits + sizeof digits, number).ptr);
    }
    void operator()(float number) const { appendShortest(text, number); }
    void operator()(double number) const { appendShortest(text, number); }
    void operator()(const std::string& string) const { appendString(text, string, jsonString); }
    void operator()(const SystemText& system) const {
      appendString(text, system.bytes, systemJsonString);
    }
    void operator()(const Value::Array& array) const {
      text += '[';
      for (std::size_t i = 0; i < array.size(); ++i) {
        if (i > 0) text += ", ";
        writeJson(array[i], text);
      }
      text += ']';
    }
    void operator()(const Value::Object& object) const {
      text += '{';
      for (std::size_t i = 0; i < object.size(); ++i) {
        if (i > 0) text += ", ";
        appendString(text, object[i].first, jsonString);
        text += ": ";
        writeJson(object[i].second, text);
      }
      text += '}';
    }
  };
  std::visit(Writer{text}, value.data());
}

}  // namespace

Value& Value::add(std::string key, Value value) {
  auto* object = std::get_if<Object>(&m_data);
  if (object == nullptr) throw std::logic_error("add on a value that is not an object");
  return object->emplace_back(std::move(key), std::move(value)).second;
}

Value& Value::push(Value value) {
  auto* array = std::get_if<Array>(&m_data);
  if (array == nullptr) throw std::logic_error("push on a value that is not a list");
  return array->emplace_back(std::move(value));
}

const Value* Value::find(std::string_view key) const {
  const auto* object = std::get_if<Object>(&m_data);
  if (object == nullptr) return nullptr;
  for (const auto& [name, value] : *object) {
    if (name == key) return &value;
  }
  return nullptr;
}

Value* Value::find(std::string_view key) {
  return const_cast<Value*>(std::as_const(*this).find(key));
}

std::optional<Value> Value::take(std::string_view key) {
  auto* object = std::get_if<Object>(&m_data);
  if (object == nullptr) return std::nullopt;
  for (auto member = object->begin(); member != object->end(); ++member) {
    if (member->first == key) {
      Value taken = std::move(member->second);
      object->erase(member);
      return taken;
    }
  }
  return std::nullopt;
}

std::string toJson(const Value& value) {
  std::string text;
  // A design object's text is some 9 to 13 kB.
  text.reserve(16384);
  writeJson(value, text);
  return text;
}

std::string shortestText(float number) {
  std::string text;
  appendShortest(text, number);
  return text;
}

std::string shortestText(double number) {
  std::string text;
  appendShortest(text, number);
  return text;
}

double jsonReading(float number) { return text::readingOfShortestText(number); }

namespace {

// "\u" and four lower-case hexadecimal digits.
std::string unicodeEscape(unsigned codePoint) {
  constexpr char kDigits[] = "0123456789abcdef";
  std::string escape = "\\u";
  for (int shift = 12; shift >= 0; shift -= 4) escape += kDigits[(codePoint >> shift) & 0xF];
  return escape;
}

// Appends an ASCII character to a JSON string literal, escaped where JSON asks for it.
void appendAscii(char c, std::string& quoted) {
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
      if (static_cast<unsigned char>(c) < 0x20) {
        quoted += unicodeEscape(static_cast<unsigned char>(c));
      } else {
        quoted += c;
      }
  }
}

// The length of the well-formed UTF-8 sequence that starts at `at`, or 0 when none does (a
// stray continuation byte, a sequence cut short, an overlong form, a surrogate, a code point
// beyond U+10FFFF).
std::size_t utf8SequenceLength(std::string_view bytes, std::size_t at) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(bytes[i]); };
  const unsigned lead = byte(at);
  std::size_t length = 0;
  unsigned low = 0x80;
  unsigned high = 0xBF;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;
  } else {
    return 0;
  }
  if (at + length > bytes.size()) return 0;
  if (byte(at + 1) < low || byte(at + 1) > high) return 0;
  for (std::size_t i = 2; i < length; ++i) {
    if (byte(at + i) < 0x80 || byte(at + i) > 0xBF) return 0;
  }
  return length;
}

}  // namespace

std::string jsonString(std::string_view text) {
  std::string quoted = "\"";
  // Project texts are single-byte (Windows-1252).
  for (const char c : text::utf8OfProjectText(text)) {
    if (static_cast<unsigned char>(c) < 0x80) {
      appendAscii(c, quoted);
    } else {
      quoted += c;
    }
  }
  quoted += '"';
  return quoted;
}

std::string systemJsonString(std::string_view bytes) {
  std::string quoted = "\"";
  for (std::size_t at = 0; at < bytes.size();) {
    const auto byte = static_cast<unsigned char>(bytes[at]);
    if (byte < 0x80) {
      appendAscii(bytes[at], quoted);
      ++at;
    } else if (const std::size_t length = utf8SequenceLength(bytes, at); length > 0) {
      quoted.append(bytes.substr(at, length));
      at += length;
    } else {
      quoted += unicodeEscape(0xDC00 + byte);
      ++at;
    }
  }
  quoted += '"';
  return quoted;
}

}  // namespace zelk::scripting
