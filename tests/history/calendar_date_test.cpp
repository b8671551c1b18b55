/*
 * Checks the conversions between calendar dates, their written forms and day numbers, where day 0
 * is 1970-01-01. Each parser is given texts it accepts and texts it must refuse, a refusal being a
 * result that tests as false. The day-number test steps through the whole calendar from year 1 to
 * year 9999, so month lengths and leap years are covered by the walk itself.
 */
#include "history/calendar_date.h"

#include <gtest/gtest.h>

namespace pw {
namespace {

TEST(CalendarDate, IsoTextOfRealDaysOnly) {
  EXPECT_EQ(ParseIsoDate("1998-06-08"), (CalendarDate{1998, 6, 8}));
  EXPECT_EQ(ParseIsoDate("2024-02-29"), (CalendarDate{2024, 2, 29}));
  EXPECT_EQ(ParseIsoDate("0001-01-01"), (CalendarDate{1, 1, 1}));
  // 1900 is divisible by 100 but not by 400, so it has no 29 February. The text with a trailing
  // space shows that the whole text has to match.
  for (const char* bad : {"10000-01-01", "0000-01-01", "2023-02-29", "1900-02-29", "1998-13-01",
                          "1998-6-8", "1998/06/08", "98-06-08", "1998-06-08 ", "", "abcd-ef-gh"})
    EXPECT_FALSE(ParseIsoDate(bad)) << bad;
  EXPECT_EQ(IsoDateText({1, 2, 3}), "0001-02-03");
  EXPECT_EQ(IsoDateText({9999, 12, 31}), "9999-12-31");
}

TEST(CalendarDate, DayNumbersRunWithoutAGapFromYearOneToYear9999) {
  EXPECT_EQ(DayNumber({1970, 1, 1}), 0);
  EXPECT_EQ(DayNumber({1998, 6, 8}), 10385);
  EXPECT_EQ(DayNumber({1969, 12, 31}), -1);
  CalendarDate date{1, 1, 1};
  long day = DayNumber(date);
  while (date.year < 9999 || date.month < 12 || date.day < 31) {
    const CalendarDate next = DateOfDay(++day);
    ASSERT_TRUE(IsValidDate(next)) << day;
    ASSERT_LT(date, next);
    ASSERT_EQ(DayNumber(next), day);
    date = next;
  }
  // 9999 years of 365 days and 2424 leap days make 3652059 days; first to last is one less.
  EXPECT_EQ(DayNumber({9999, 12, 31}) - DayNumber({1, 1, 1}), 3652058);
}

TEST(CalendarDate, MonthsBackKeepTheDayWhereTheMonthHasIt) {
  EXPECT_EQ(AddMonths({2024, 3, 31}, -1), (CalendarDate{2024, 2, 29}));
  EXPECT_EQ(AddMonths({2024, 5, 15}, -3), (CalendarDate{2024, 2, 15}));
  EXPECT_EQ(AddMonths({2024, 1, 31}, -12), (CalendarDate{2023, 1, 31}));
  // Twelve months back would land in year 0, so the result stops at the first valid date.
  EXPECT_EQ(AddMonths({1, 2, 1}, -12), (CalendarDate{1, 1, 1}));
}

TEST(CalendarDate, TheDateOfASavedTablesNameAndOfAPortfolioEntry) {
  EXPECT_EQ(QuoteTableNameDate("K08061998.txt"), (CalendarDate{1998, 6, 8}));
  EXPECT_EQ(QuoteTableNameDate("k29022024.TXT"), (CalendarDate{2024, 2, 29}));
  for (const char* bad : {"K29022023.txt", "K1234.txt", "I08061998.txt", "K08061998.csv",
                          "K0806199x.txt", "K32011998.txt", "Kaabbcccc.txt", "K080619980.txt"})
    EXPECT_FALSE(QuoteTableNameDate(bad)) << bad;
  EXPECT_EQ(ParseDottedDate("01.02.1998"), (CalendarDate{1998, 2, 1}));
  EXPECT_EQ(ParseDottedDate("1.2.1998"), (CalendarDate{1998, 2, 1}));
  for (const char* bad : {"", "1998-02-01", "31.02.1998", "1.2.98", "..1998", "001.2.1998"})
    EXPECT_FALSE(ParseDottedDate(bad)) << bad;
}

}  // namespace
}  // namespace pw
