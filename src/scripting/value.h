#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace zelk::scripting {

// A path or a message of the program: the system's bytes (UTF-8), never a project text.
struct SystemText {
  std::string bytes;
};

// One value of a result object: nothing, a yes/no, a whole number, a single or double
// precision number, a project text (single-byte, Windows-1252, as a project file holds it), a
// path or message (SystemText), a list of values or an object of named values in the order
// they were added. zelk-cli writes it as JSON text (toJson) and the Python module hands it
// over as Python objects, so both show the same object.
class Value {
 public:
  using Array = std::vector<Value>;
  using Object = std::vector<std::pair<std::string, Value>>;
  using Data = std::variant<std::nullptr_t, bool, int, float, double, std::string, SystemText,
                            Array, Object>;

  Value() = default;
  Value(bool yes) : m_data(yes) {}
  Value(int number) : m_data(number) {}
  Value(float number) : m_data(number) {}
  Value(double number) : m_data(number) {}
  Value(std::string text) : m_data(std::move(text)) {}
  Value(std::string_view text) : m_data(std::string(text)) {}
  Value(const char* text) : m_data(std::string(text)) {}
  Value(SystemText text) : m_data(std::move(text)) {}

  static Value array() { return Value(Array{}); }
  // A list with room for `count` elements.
  static Value array(std::size_t count) {
    Array elements;
    elements.reserve(count);
    return Value(std::move(elements));
  }
  static Value object() { return Value(Object{}); }

  // Appends a member to an object; returns the member's value.
  Value& add(std::string key, Value value);
  // Appends an element to a list; returns the element.
  Value& push(Value value);

  // The member of an object with that key, or nullptr.
  const Value* find(std::string_view key) const;
  Value* find(std::string_view key);
  // Takes the member with that key out of an object; nothing when there is none.
  std::optional<Value> take(std::string_view key);

  const Data& data() const { return m_data; }

 private:
  explicit Value(Array array) : m_data(std::move(array)) {}
  explicit Value(Object object) : m_data(std::move(object)) {}

  Data m_data;
};

// The JSON text of a value on one line: members and elements separated by ", ", a key and
// its value by ": ". Numbers as shortestText writes them (null when not finite), texts as
// jsonString and systemJsonString write them.
std::string toJson(const Value& value);

// The text of a JSON string literal, quotes included. Texts are single-byte (Windows-1252), as
// the project file holds them: each byte above 127 is written as its own code point.
std::string jsonString(std::string_view text);

// The same for a path or message: its UTF-8 as it is; a byte that is not part of valid UTF-8
// is written as the escape of the lone surrogate U+DC80 + byte, as Python's
// "surrogateescape" decodes it, so that os.fsencode gives the path's bytes back.
std::string systemJsonString(std::string_view bytes);

// The shortest decimal text that reads back to the same float (or double); "null" for a
// number that is not finite.
std::string shortestText(float number);
std::string shortestText(double number);

// The number a JSON reader (JSON.parse) takes from the text toJson writes for a finite float:
// the double nearest to its shortest decimal, not the float's own value.
double jsonReading(float number);

}  // namespace zelk::scripting
