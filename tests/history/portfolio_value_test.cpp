/*
 * Checks the daily total value of a portfolio and the daily quotes it is worked out from.
 * LoadDailyQuotes reduces a history file to one quote a day, and PortfolioValueChart takes one
 * such list for each holding and adds up shares times quote. Expected totals are spelled out as
 * sums, so the part of each holding can be seen.
 */
#include "history/portfolio_value.h"

#include <gtest/gtest.h>

#include "history/history_record.h"
#include "support/real_files.h"
#include "support/temp_dir.h"

namespace pw {
namespace {

long Day(int day) {
  return DayNumber({1998, 6, day});
}

std::vector<std::pair<std::string, double>> Totals(const ChartData& data) {
  std::vector<std::pair<std::string, double>> totals;
  for (const ChartSample& s : data.samples) totals.emplace_back(IsoDateText(s.date), s.value);
  return totals;
}

TEST(PortfolioValue, EachHoldingAtItsLastKnownQuoteFromTheDayItWasBought) {
  const std::vector<Holding> holdings = {
      {"ABC", 100, CalendarDate{1998, 6, 1}, 10},
      {"XYZ", 10, CalendarDate{1998, 6, 3}, 50},  // bought on the 3rd
      {"NEW", 1, std::nullopt, 7},                // no record ever: its buy quote
  };
  // The lists go by position: the first belongs to ABC, the second to XYZ, and NEW has an empty
  // one.
  const std::vector<std::vector<DailyQuote>> quotes = {
      {{Day(1), 11}, {Day(2), 12}, {Day(4), 14}},  // none on the 3rd: 12 holds
      {{Day(2), 48}, {Day(3), 55}},                // none on the 4th: 55 holds
      {},
  };
  const ChartData data = PortfolioValueChart(holdings, quotes, {}, 500);
  EXPECT_FALSE(data.hasVolume);
  EXPECT_TRUE(data.bars.empty());
  // On 2 June XYZ has a quote of 48 but is not bought yet, so it adds nothing. On 3 June the total
  // is 100 * 12 + 10 * 55 + 7 = 1757.
  EXPECT_EQ(Totals(data),
            (std::vector<std::pair<std::string, double>>{{"1998-06-01", 1100 + 7},
                                                         {"1998-06-02", 1200 + 7},
                                                         {"1998-06-03", 1200 + 550 + 7},
                                                         {"1998-06-04", 1400 + 550 + 7}}));
  EXPECT_EQ(data.samples[2].valueText, "1757.00");
  EXPECT_EQ(LastQuoteDay(quotes), (CalendarDate{1998, 6, 4}));

  // Before its first record a holding counts at its buy quote.
  const ChartData late =
      PortfolioValueChart({{"ABC", 100, std::nullopt, 10}, {"XYZ", 10, std::nullopt, 50}},
                          {{{Day(3), 11}}, {{Day(1), 40}}}, {}, 500);
  // On 1 June ABC counts 100 * 10 and XYZ 10 * 40, which makes 1400. No holding has a record on 2
  // June, so that day gets no sample.
  EXPECT_EQ(Totals(late), (std::vector<std::pair<std::string, double>>{
                              {"1998-06-01", 1000 + 400}, {"1998-06-03", 1100 + 400}}));
  // An open end keeps the samples from 3 June onwards, here the 3rd and the 4th.
  const ChartData range =
      PortfolioValueChart(holdings, quotes, {CalendarDate{1998, 6, 3}, std::nullopt}, 500);
  EXPECT_EQ(range.records, 2u);
  // Days come from the records. Without any there is no sample, although the buy quotes are known.
  EXPECT_EQ(PortfolioValueChart(holdings, {{}, {}, {}}, {}, 500).records, 0u);
}

TEST(PortfolioValue, TheDailyQuoteIsTheDaysLastRecord) {
  test::ScopedTempDir dir;
  const std::string path = dir.file("ABC.csv");
  std::vector<DailyQuote> days;
  // A missing file is no error: the ticker simply has no quotes yet.
  ASSERT_TRUE(LoadDailyQuotes(test::RealFiles(), path, days).ok());  // none yet
  EXPECT_TRUE(days.empty());
  test::WriteFile(path, std::string(kHistoryHeader) +
                            "\n1998-06-01,10:00AM,11,0,0,1,classic\n"
                            "1998-06-01,4:01PM,11.5,0,0,1,classic\n"
                            "1998-06-02,4:01PM,12,0,0,1,classic\n");
  ASSERT_TRUE(LoadDailyQuotes(test::RealFiles(), path, days).ok());
  ASSERT_EQ(days.size(), 2u);
  EXPECT_EQ(days[0].day, Day(1));
  // 1 June has two records, and the later line, 11.5, takes the place of 11.
  EXPECT_EQ(days[0].quote, 11.5);
  EXPECT_EQ(days[1].quote, 12);
  test::WriteFile(path, "not a history\n");
  // A file that exists but lacks the header is an error, unlike a missing one.
  EXPECT_FALSE(LoadDailyQuotes(test::RealFiles(), path, days).ok());
}

}  // namespace
}  // namespace pw
