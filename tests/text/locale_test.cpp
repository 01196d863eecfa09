#include <gtest/gtest.h>

#include "support/scoped_locale.h"
#include "text/date_text.h"
#include "text/general_number.h"
#include "text/letter_case.h"
#include "text/number_parse.h"
#include "text/picture_format.h"
#include "text/run_time_error.h"

namespace zelk::text {
namespace {

// Names compare in ASCII letters: under Turkish rules the C library's toupper('i') is 'i'
// and tolower('I') is 'I', which would part "INLETNAME" from "InletName".
TEST(EveryLocale, NamesMatchWhateverTheLocale) {
  for (const std::string& locale : test::kHostileLocales) {
    SCOPED_TRACE(locale);
    const test::ScopedLocale scoped(locale);
    EXPECT_TRUE(equalsIgnoringCase("IrrLeftBank", "irrleftbank"));
    EXPECT_TRUE(equalsIgnoringCase("INLETNAME", "InletName"));
    EXPECT_FALSE(equalsIgnoringCase("Inlet", "Inlets"));
    EXPECT_TRUE(containsIgnoringCase("Minor stream, very weedy, n = 0.100", "VERY WEEDY"));
    EXPECT_TRUE(endsWithIgnoringCase("C:\\HY8\\HY8.EXE", ".exe"));
    EXPECT_EQ(asciiUpper("untitled"), "UNTITLED");
    EXPECT_EQ(asciiLower("PLOT.SVG"), "plot.svg");
    // Latin-1 letters of project texts are left as they are.
    EXPECT_EQ(asciiUpper("caf\xe9"), "CAF\xe9");
  }
}

// Numbers read and written by the program's own texts are the same in every locale.
TEST(EveryLocale, NumberTextsIgnoreTheLocale) {
  for (const std::string& locale : test::kHostileLocales) {
    SCOPED_TRACE(locale);
    const test::ScopedLocale scoped(locale);
    EXPECT_EQ(toDouble("400.5"), 400.5);
    EXPECT_THROW(toDouble("400,5"), RunTimeError);
    EXPECT_EQ(fieldTextOfSingle(400.5f), "400.5");
    EXPECT_EQ(formatPicture(0.0125, "0.0000"), "0.0125");
    EXPECT_EQ(rewriteDate("3/14/2005", "MM/DD/YYYY"), "03/14/2005");
  }
}

}  // namespace
}  // namespace zelk::text
