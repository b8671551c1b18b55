/*
 * Checks how a typed day becomes the six-digit key that headlines are filtered by, or is refused.
 * Dialog fields and the command-line day share the same range rules, but the dialog keeps the text
 * as typed while the command line demands a fixed form. The reference date is passed in, so the
 * results do not depend on the day the tests run.
 */
#include "extract/date_filter.h"

#include <gtest/gtest.h>

#include <climits>
#include <optional>
#include <string>

#include "platform/ascii.h"

namespace pw {
namespace {

const LocalDateTime k8June1998{1998, 6, 8, 9, 30, 0};

TEST(DateFilter, InitialFieldsArePadded) {
  DateFieldTexts fields = InitialDateFields(k8June1998);
  EXPECT_EQ(fields.day, "08");
  EXPECT_EQ(fields.month, "06");
  EXPECT_EQ(fields.year, "1998");
  fields = InitialDateFields(LocalDateTime{2000, 12, 31});
  EXPECT_EQ(fields.day, "31");
  EXPECT_EQ(fields.month, "12");
  EXPECT_EQ(fields.year, "2000");
}

// The key is the year's last two digits followed by the month and day texts as typed, not by their
// numeric values. Month "6" and day "08" of 1998 therefore give "98" + "6" + "08" = "98608", five
// digits instead of six.
TEST(DateFilter, OkButton) {
  struct Case {
    const char* name;
    bool all;
    // Each text is judged by its leading number: the day must lie in 1 to 31, the month in 1 to 12
    // and the year from 1997 to the reference year. Day and month are not checked against each
    // other, so day 31 in month 2 is accepted.
    std::string day, month, year;
    LocalDateTime reference;
    // Accepting all messages gives the word "Alle" in place of a key, whatever the fields hold.
    std::optional<std::string> expected;  // nullopt: refused
  } cases[] = {
      {"all messages ignores the fields", true, "junk", "", "1", k8June1998, "Alle"},
      {"prefilled today", false, "08", "06", "1998", k8June1998, "980608"},
      {"month typed as one digit", false, "08", "6", "1998", k8June1998, "98608"},
      {"leading blank stays in the key", false, " 8", "06", "1998", k8June1998, "9806 8"},
      {"text after the digits stays in the key", false, "8x", "06", "1998", k8June1998, "98068x"},
      {"plus sign", false, "+8", "06", "1998", k8June1998, "9806+8"},
      {"first accepted year", false, "01", "01", "1997", k8June1998, "970101"},
      {"year 1996", false, "08", "06", "1996", k8June1998, std::nullopt},
      {"next year", false, "08", "06", "1999", k8June1998, std::nullopt},
      {"two-digit year", false, "08", "06", "98", k8June1998, std::nullopt},
      {"day 0", false, "0", "06", "1998", k8June1998, std::nullopt},
      {"day 32", false, "32", "06", "1998", k8June1998, std::nullopt},
      {"month 0", false, "08", "00", "1998", k8June1998, std::nullopt},
      {"month 13", false, "08", "13", "1998", k8June1998, std::nullopt},
      {"31 in month 2", false, "31", "2", "1998", k8June1998, "98231"},
      {"empty day", false, "", "06", "1998", k8June1998, std::nullopt},
      {"negative day", false, "-8", "06", "1998", k8June1998, std::nullopt},
      {"year 2000", false, "05", "03", "2000", LocalDateTime{2000, 3, 5}, "000305"},
      {"year 2010", false, "05", "03", "2010", LocalDateTime{2010, 3, 5}, "100305"},
      {"huge day", false, "99999999999999999999", "06", "1998", k8June1998, std::nullopt},
      {"huge negative year", false, "08", "06", "-99999999999999999999", k8June1998, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(AcceptFilterDialog(c.all, c.day, c.month, c.year, c.reference), c.expected);
  }
}

// The fixed form rules out blanks, signs and single digits, so an accepted day always yields six
// digits: "31.02.1998" gives "980231", again without a calendar check.
TEST(DateFilter, DayOnTheCommandLineIsTwoTwoAndFourDigitsUnderTheDialogsRules) {
  struct Case {
    const char* day;
    std::optional<std::string> expected;
  } cases[] = {
      {"08.06.1998", "980608"},     {"31.02.1998", "980231"},
      {"01.01.1997", "970101"},     {"8.6.1998", std::nullopt},
      {"08-06-1998", std::nullopt}, {"08.06.98", std::nullopt},
      {" 8.06.1998", std::nullopt}, {"08.06.1998 ", std::nullopt},
      {"+8.06.1998", std::nullopt}, {"00.06.1998", std::nullopt},
      {"08.13.1998", std::nullopt}, {"08.06.1996", std::nullopt},
      {"08.06.1999", std::nullopt}, {"", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.day);
    EXPECT_EQ(DayFilterKey(c.day, k8June1998), c.expected);
  }
}

// White space is skipped, one sign may follow, and reading stops at the first non-digit; without
// digits the value is 0. Values beyond int are clamped to its limits instead of wrapping, which is
// how the huge days and years above end up refused.
TEST(DateFilter, LeadingIntFollowsTheCRule) {
  struct Case {
    // Byte 0xA0 does not count as white space. Its literal is split from the "5" because a hex
    // escape would otherwise take in that digit too.
    const char* text;
    int value;
  } cases[] = {
      {"42", 42},
      {"  \t\n\v\f\r7", 7},
      {"-12", -12},
      {"+3x", 3},
      {"", 0},
      {"abc", 0},
      {"- 5", 0},
      {"\xA0"
       "5",
       0},
      {"2147483647", INT_MAX},
      {"2147483648", INT_MAX},
      {"-2147483648", INT_MIN},
      {"-99999999999999999999999", INT_MIN},
      {"000000000000000000000000000012", 12},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(LeadingInt(c.text), c.value);
  }
}

}  // namespace
}  // namespace pw
