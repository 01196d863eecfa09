/*
 * Turns date texts into year, month and day numbers and writes such dates out again by a pattern.
 * Reading splits the text into three runs of digits, tells from their lengths where the year
 * stands, and checks the result against the calendar before the caller's date changes. Rewriting
 * begins with the same reading, so a text that fails it comes back as it was.
 */
#include "text/date_text.h"

#include <array>

#include "text/letter_case.h"

namespace zelk::text {
namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isDateSeparator(char c) { return c == '/' || c == '-' || c == '.'; }

bool isLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int daysInMonth(int year, int month) {
  static constexpr std::array<int, 12> kDays{31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return month == 2 && isLeapYear(year) ? 29 : kDays[static_cast<std::size_t>(month - 1)];
}

bool isValid(const CalendarDate& date) {
  // The month is checked before daysInMonth runs, because there it indexes a table of twelve.
  return date.year >= 100 && date.year <= 9999 && date.month >= 1 && date.month <= 12 &&
         date.day >= 1 && date.day <= daysInMonth(date.year, date.month);
}

// Expects digits only; readDate checks the run lengths first, so at most four digits arrive and
// the int cannot overflow.
int numberOf(std::string_view digits) {
  int number = 0;
  for (char c : digits) number = number * 10 + (c - '0');
  return number;
}

// Splits "a/b/c" into three runs of digits; both separators must be the same one.
bool splitDateParts(std::string_view text, std::array<std::string_view, 3>& parts) {
  char separator = 0;
  std::size_t start = 0;
  for (std::size_t index = 0; index < parts.size(); ++index) {
    std::size_t end = start;
    while (end < text.size() && isDigit(text[end])) ++end;
    // An empty run ends the reading, so "3//2005" is refused.
    if (end == start) return false;
    parts[index] = text.substr(start, end - start);
    if (index + 1 == parts.size()) return end == text.size();
    if (end == text.size() || !isDateSeparator(text[end])) return false;
    // Zero means no separator has been met yet; "3/14-2005" fails here at its second one.
    if (separator != 0 && text[end] != separator) return false;
    separator = text[end];
    start = end + 1;
  }
  return false;
}

std::string twoDigits(int number) {
  return std::string(number < 10 ? "0" : "") + std::to_string(number);
}

// Padding matters for years below 1000: "0100-1-1" is a valid date, and its year is written as
// "0100".
std::string fourDigits(int number) {
  std::string text = std::to_string(number);
  return std::string(text.size() < 4 ? 4 - text.size() : 0, '0') + text;
}

}  // namespace

bool readDate(std::string_view text, CalendarDate& date) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  std::array<std::string_view, 3> parts;
  if (!splitDateParts(text, parts)) return false;

  CalendarDate candidate;
  // Four digits in front mean the year comes first, as in "2005-3-14"; a run of three digits fits
  // neither branch.
  if (parts[0].size() == 4 && parts[1].size() <= 2 && parts[2].size() <= 2) {
    candidate = {numberOf(parts[0]), numberOf(parts[1]), numberOf(parts[2])};
  } else if (parts[0].size() <= 2 && parts[1].size() <= 2 &&
             (parts[2].size() == 4 || parts[2].size() == 2)) {
    int year = numberOf(parts[2]);
    // A two-digit year lies in 1930..2029.
    if (parts[2].size() == 2) year += year < 30 ? 2000 : 1900;
    candidate = {year, numberOf(parts[0]), numberOf(parts[1])};
  } else {
    return false;
  }
  // The candidate is kept apart until it passes, so a failed reading leaves the caller's date
  // unchanged.
  if (!isValid(candidate)) return false;
  date = candidate;
  return true;
}

std::string rewriteDate(std::string_view text, std::string_view pattern) {
  CalendarDate date;
  if (!readDate(text, date)) return std::string(text);

  // Runs of "m", "d" and "y" stand for the month, day and year; "m" and "d" alone give
  // the number without a leading zero, "yy" the last two digits of the year.
  std::string rewritten;
  std::size_t pos = 0;
  while (pos < pattern.size()) {
    const char letter = asciiLower(pattern[pos]);
    std::size_t end = pos;
    while (end < pattern.size() && asciiLower(pattern[end]) == letter) ++end;
    const std::size_t runLength = end - pos;
    if (letter == 'm') {
      rewritten += runLength == 1 ? std::to_string(date.month) : twoDigits(date.month);
    } else if (letter == 'd') {
      rewritten += runLength == 1 ? std::to_string(date.day) : twoDigits(date.day);
    } else if (letter == 'y') {
      // For 2005, "yy" gives 2005 % 100 = 5, padded to "05"; three or more letters give "2005".
      rewritten += runLength <= 2 ? twoDigits(date.year % 100) : fourDigits(date.year);
    } else {
      // Other characters are copied from the pattern itself, not from the lowered letter, so they
      // keep their case.
      rewritten += pattern.substr(pos, runLength);
    }
    pos = end;
  }
  return rewritten;
}

std::string shortDateText(const CalendarDate& date) {
  return std::to_string(date.month) + "/" + std::to_string(date.day) + "/" +
         std::to_string(date.year);
}

}  // namespace zelk::text
