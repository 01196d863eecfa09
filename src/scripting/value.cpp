#include "scripting/value.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <stdexcept>

#include "text/latin1.h"

namespace zelk::scripting {

namespace {

template <typename Number>
std::string shortest(Number number) {
  if (!std::isfinite(number)) return "null";
  char buffer[64];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, number);
  return std::string(buffer, result.ptr);
}

void writeJson(const Value& value, std::string& text) {
  struct Writer {
    std::string& text;
    void operator()(std::nullptr_t) const { text += "null"; }
    void operator()(bool yes) const { text += yes ? "true" : "false"; }
    void operator()(int number) const { text += std::to_string(number); }
    void operator()(float number) const { text += shortestText(number); }
    void operator()(double number) const { text += shortestText(number); }
    void operator()(const std::string& string) const { text += jsonString(string); }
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
        text += jsonString(object[i].first);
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

std::string toJson(const Value& value) {
  std::string text;
  writeJson(value, text);
  return text;
}

std::string shortestText(float number) { return shortest(number); }
std::string shortestText(double number) { return shortest(number); }

std::string jsonString(std::string_view text) {
  std::string quoted = "\"";
  // Project texts are single-byte (Latin-1): each byte is its own code point.
  for (const char c : text::utf8OfLatin1(text)) {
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
        } else {
          quoted += c;
        }
    }
  }
  quoted += '"';
  return quoted;
}

}  // namespace zelk::scripting
