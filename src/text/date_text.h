#pragma once

#include <string>
#include <string_view>

namespace zelk::text {

struct CalendarDate {
  int year = 0;
  int month = 0;  // 1..12
  int day = 0;    // 1..31
};

// Reads a text as a calendar date if it is one: month/day/year with "/", "-" or "."
// between the parts (one or two digit month and day, four-digit year, or a two-digit year
// taken as 1930..2029), or year-month-day with a four-digit year; surrounding blanks are
// allowed. Returns false for any other text or an impossible date (2/30/2005).
bool readDate(std::string_view text, CalendarDate& date);

// Rewrites a text that reads as a date with the pattern "mm/dd/yyyy" or "mm / dd / yyyy"
// (two-digit month and day, four-digit year, the pattern's separators); any other text
// comes back unchanged.
std::string rewriteDate(std::string_view text, std::string_view pattern);

// The short date text of a day, as the date field shows today's date: "3/14/2005".
std::string shortDateText(const CalendarDate& date);

}  // namespace zelk::text
