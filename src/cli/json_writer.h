#pragma once

#include <string>
#include <string_view>

namespace zelk::cli {

// Writes one JSON value into a string: objects and arrays are opened and closed around
// their members, commas are placed as members follow each other.
class JsonWriter {
 public:
  void beginObject();
  void endObject();
  void beginArray();
  void endArray();
  void key(std::string_view name);
  void value(std::string_view text);
  void value(const char* text) { value(std::string_view(text)); }
  // A float as the shortest decimal that reads back to the same float.
  void value(float number);
  // A double as the shortest decimal that reads back to the same double.
  void value(double number);
  void value(int number);

  const std::string& text() const { return m_text; }

 private:
  void separate();

  std::string m_text;
  bool m_needsComma = false;
};

// The text of a JSON string literal, quotes included.
std::string jsonString(std::string_view text);

// The shortest decimal text that reads back to the same float (or double).
std::string shortestText(float number);
std::string shortestText(double number);

}  // namespace zelk::cli
