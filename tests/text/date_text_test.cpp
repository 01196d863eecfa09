/*
 * Checks that readDate accepts a text if it names a real calendar day, and that rewriteDate and
 * shortDateText write such days out. The table drives readDate through accepted and refused texts,
 * one named test per row. rewriteDate is held to the same split: a date takes the pattern's form,
 * other text comes back unchanged.
 */
#include "text/date_text.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace zelk::text {
namespace {

struct DateCase {
  std::string text;
  bool isDate;
  CalendarDate date;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in DateCase's namespace;
// without it a failing row prints as raw bytes.
void PrintTo(const DateCase& c, std::ostream* os) { *os << '"' << c.text << '"'; }

class ReadDateTest : public testing::TestWithParam<DateCase> {};

TEST_P(ReadDateTest, ReadsOnlyRealDates) {
  const DateCase& c = GetParam();
  // No row expects this day, so it shows whether a refused text left the output alone. The empty
  // date in a refused row is never compared.
  CalendarDate date{1, 1, 1};
  ASSERT_EQ(readDate(c.text, date), c.isDate);
  const CalendarDate expected = c.isDate ? c.date : CalendarDate{1, 1, 1};
  EXPECT_EQ(date.year, expected.year);
  EXPECT_EQ(date.month, expected.month);
  EXPECT_EQ(date.day, expected.day);
}

// Two-digit years turn over between 29 and 30: "3/14/29" is 2029, "3/14/30" is 1930. Both
// separators must match, so "3/14-2005" is refused.
INSTANTIATE_TEST_SUITE_P(
    Texts, ReadDateTest,
    testing::Values(
        DateCase{"3/14/2005", true, {2005, 3, 14}}, DateCase{"03/04/2005", true, {2005, 3, 4}},
        DateCase{" 12-31-1999 ", true, {1999, 12, 31}}, DateCase{"1.2.2003", true, {2003, 1, 2}},
        DateCase{"3/14/05", true, {2005, 3, 14}}, DateCase{"3/14/29", true, {2029, 3, 14}},
        DateCase{"3/14/30", true, {1930, 3, 14}}, DateCase{"2005-03-14", true, {2005, 3, 14}},
        DateCase{"2/29/2004", true, {2004, 2, 29}}, DateCase{"2/29/2000", true, {2000, 2, 29}},
        DateCase{"2/29/1900", false, {}}, DateCase{"2/30/2005", false, {}},
        DateCase{"13/1/2005", false, {}}, DateCase{"0/1/2005", false, {}},
        DateCase{"3/14/205", false, {}}, DateCase{"3/14-2005", false, {}},
        DateCase{"3/14/2005x", false, {}}, DateCase{"Sta 12+50", false, {}},
        DateCase{"12/50", false, {}}, DateCase{"", false, {}}),
    // The case's number, then its text with every character but letters and digits as "_".
    [](const testing::TestParamInfo<DateCase>& info) {
      // The index keeps names unique: "3/14/2005" and "3/14-2005" both end in "3_14_2005".
      std::string name = std::to_string(info.index) + "_";
      for (const char c : info.param.text) {
        // Plain ranges, since std::isalnum follows the locale and GoogleTest wants ASCII names.
        const bool isLetterOrDigit =
            (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
        name += isLetterOrDigit ? c : '_';
      }
      return name;
    });

TEST(RewriteDate, WritesADateWithTwoDigitMonthAndDay) {
  EXPECT_EQ(rewriteDate("3/14/2005", "mm/dd/yyyy"), "03/14/2005");
  EXPECT_EQ(rewriteDate("3/14/2005", "mm / dd / yyyy"), "03 / 14 / 2005");
  EXPECT_EQ(rewriteDate("2005-1-2", "mm/dd/yyyy"), "01/02/2005");
  EXPECT_EQ(rewriteDate("12.25.05", "mm/dd/yyyy"), "12/25/2005");
}

TEST(RewriteDate, LeavesAnyOtherTextAsItIs) {
  for (const char* text : {"Sta 12+50", "2/30/2005", "", "  ", "March 14"}) {
    EXPECT_EQ(rewriteDate(text, "mm/dd/yyyy"), text);
  }
}

TEST(ShortDateText, WritesMonthDayYearWithoutLeadingZeros) {
  EXPECT_EQ(shortDateText({2005, 3, 14}), "3/14/2005");
  EXPECT_EQ(shortDateText({2024, 12, 1}), "12/1/2024");
}

}  // namespace
}  // namespace zelk::text
