/*
 * Checks how price records become the data of a chart. A time text turns into a fraction of a day,
 * which places a record on an axis counted in day numbers. SeriesReducer takes the samples in date
 * order through add, and finish then writes the thinned samples, the volume bars and the extremes
 * into a ChartData. LoadTickerChart is tested on files written to a temporary folder, for the
 * range of days it picks and for the messages it gives when a file is missing or malformed.
 */
#include "history/chart_data.h"

#include <gtest/gtest.h>

#include <random>

#include "history/history_record.h"
#include "support/real_files.h"
#include "support/temp_dir.h"

namespace pw {
namespace {

// The result is the part of the day gone by, so 4:01PM is 961 of 1440 minutes. 12:05PM keeps its
// hour 12 while 12:30am counts as 30 minutes. An impossible or malformed time gives 0.5 rather
// than an error, so a record with such a time still has a place within its day.
TEST(TimeOfDay, TheTimesOfTheQuotePagesAndNoonForAnythingElse) {
  const std::pair<const char*, double> cases[] = {{"4:01PM", (16 * 60 + 1) / 1440.0},
                                                  {"11:35AM", (11 * 60 + 35) / 1440.0},
                                                  {"12:05PM", (12 * 60 + 5) / 1440.0},
                                                  {"12:30am", 30 / 1440.0},
                                                  {"16:01", (16 * 60 + 1) / 1440.0},
                                                  {"09:30:30", (9 * 3600 + 1830) / 86400.0},
                                                  {"4:01 PM", (16 * 60 + 1) / 1440.0},
                                                  {"Jun 8", 0.5},
                                                  {"", 0.5},
                                                  {"13:01PM", 0.5},
                                                  {"24:00", 0.5},
                                                  {"4:1PM", 0.5},
                                                  {"4:61PM", 0.5},
                                                  {"4:01PMx", 0.5}};
  for (const auto& [time, expected] : cases) EXPECT_DOUBLE_EQ(TimeOfDay(time), expected) << time;
}

double Day(const CalendarDate& date) {
  return static_cast<double>(DayNumber(date));
}

ChartSample Sample(long day, double value) {
  ChartSample s;
  // Noon puts the sample inside its own day, clear of the boundary with the next one.
  s.x = static_cast<double>(day) + 0.5;
  s.value = value;
  s.date = DateOfDay(day);
  return s;
}

TEST(SeriesReducer, KeepsEveryRecordWhileAColumnHoldsNoMoreThanFour) {
  // Ten days over 100 columns leave each column with one record at most, so nothing may be
  // dropped.
  SeriesReducer reducer(0, 10, 100);
  for (long d = 0; d < 10; ++d)
    reducer.add(Sample(d, static_cast<double>(d * d)), 100.0 + static_cast<double>(d));
  ChartData data;
  reducer.finish(data);
  ASSERT_EQ(data.samples.size(), 10u);
  for (long d = 0; d < 10; ++d)
    EXPECT_EQ(data.samples[static_cast<std::size_t>(d)].value, static_cast<double>(d * d));
  EXPECT_EQ(data.records, 10u);
  EXPECT_EQ(data.low, 0);
  EXPECT_EQ(data.high, 81);
  // A bar per day, the day's span.
  ASSERT_EQ(data.bars.size(), 10u);
  EXPECT_EQ(data.bars[3].x0, 3);
  EXPECT_EQ(data.bars[3].x1, 4);
  EXPECT_EQ(data.bars[3].volume, 103);
  EXPECT_EQ(data.volumeHigh, 109);
}

// The reference: per column the first, lowest, highest and last sample.
TEST(SeriesReducer, ALongHistoryKeepsPerColumnItsFirstLowestHighestAndLast) {
  // The fixed seed gives the same values on each run, so a failure can be repeated.
  std::mt19937 rng(7);
  const int columns = 50, days = 5000;
  std::vector<double> values;
  SeriesReducer reducer(0, days, columns);
  for (long d = 0; d < days; ++d) {
    values.push_back(static_cast<double>(rng() % 100000) / 100);
    reducer.add(Sample(d, values.back()), static_cast<double>(d));
  }
  ChartData data;
  reducer.finish(data);
  std::vector<double> expected;
  for (int c = 0; c < columns; ++c) {
    // With 5000 days over 50 columns, column c holds the 100 days from c * 100, so column 2 runs
    // from day 200 to day 299.
    const std::size_t first = static_cast<std::size_t>(c) * days / columns;
    const std::size_t end = static_cast<std::size_t>(c + 1) * days / columns;
    // The slots are first, lowest, highest and last. Lowest and highest start at the first record
    // and move only on a strict improvement, so the earliest of equal values stays.
    std::vector<std::size_t> kept{first, first, first, end - 1};
    for (std::size_t i = first; i < end; ++i) {
      if (values[i] < values[kept[1]]) kept[1] = i;
      if (values[i] > values[kept[2]]) kept[2] = i;
    }
    // Sorting the indexes restores date order and brings equal ones together, which std::unique
    // needs. A record with two roles, such as first and lowest, is then expected once.
    std::sort(kept.begin(), kept.end());
    kept.erase(std::unique(kept.begin(), kept.end()), kept.end());
    for (std::size_t i : kept) expected.push_back(values[i]);
  }
  std::vector<double> got;
  for (const ChartSample& s : data.samples) got.push_back(s.value);
  EXPECT_EQ(got, expected);
  EXPECT_EQ(data.low, *std::min_element(values.begin(), values.end()));
  EXPECT_EQ(data.high, *std::max_element(values.begin(), values.end()));
  // Days narrower than two columns: a bar per column, its highest volume.
  ASSERT_EQ(data.bars.size(), static_cast<std::size_t>(columns));
  // The volume of each day is its number, so the highest in the last column is that of day 4999.
  EXPECT_EQ(data.bars.back().volume, days - 1);
  EXPECT_EQ(data.bars.front().x1 - data.bars.front().x0, days / columns);
}

class TickerChartTest : public testing::Test {
 protected:
  void write(const std::vector<std::string>& lines) {
    std::string text = std::string(kHistoryHeader) + "\n";
    for (const std::string& l : lines) text += l + "\n";
    test::WriteFile(path_, text);
  }
  Status load(const DateRange& range) {
    return LoadTickerChart(test::RealFiles(), path_, "ABC", range, 500, data_);
  }
  test::ScopedTempDir dir_;
  const std::string path_ = dir_.file("ABC.csv");
  ChartData data_;
};

TEST_F(TickerChartTest, TheRangeChoosesTheRecordsAndTheAxisSpansItsDays) {
  write({"1998-06-01,4:01PM,11,0,0,100,classic", "1998-06-02,4:01PM,12,0,0,200,classic",
         "1998-06-02,4:30PM,12.5,0,0,250,classic", "1998-06-05,Jun 5,15,0,0,500,classic"});
  ASSERT_TRUE(load({}).ok());
  EXPECT_EQ(data_.title, "ABC");
  EXPECT_EQ(data_.records, 4u);
  EXPECT_EQ(data_.x0, Day({1998, 6, 1}));
  // The axis ends where the day after the last record begins, which leaves room for the whole of 5
  // June.
  EXPECT_EQ(data_.x1, Day({1998, 6, 5}) + 1);
  ASSERT_EQ(data_.samples.size(), 4u);
  EXPECT_DOUBLE_EQ(data_.samples[1].x, Day({1998, 6, 2}) + (16 * 60 + 1) / 1440.0);
  EXPECT_DOUBLE_EQ(data_.samples[3].x, Day({1998, 6, 5}) + 0.5);
  EXPECT_EQ(data_.samples[2].valueText, "12.5");
  EXPECT_EQ(data_.samples[2].volumeText, "250");
  // The day's volume is its last record's.
  ASSERT_EQ(data_.bars.size(), 3u);
  EXPECT_EQ(data_.bars[1].volume, 250);

  ASSERT_TRUE(load({CalendarDate{1998, 6, 2}, CalendarDate{1998, 6, 4}}).ok());
  EXPECT_EQ(data_.records, 2u);
  EXPECT_EQ(data_.x0, Day({1998, 6, 2}));
  // With both ends given, the axis follows the range and not the records: the two records are of 2
  // June, yet the axis runs to the end of 4 June.
  EXPECT_EQ(data_.x1, Day({1998, 6, 4}) + 1);

  const Status none = load({CalendarDate{1998, 6, 3}, CalendarDate{1998, 6, 4}});
  EXPECT_EQ(none.message(), "no records of ABC from 1998-06-03 up to 1998-06-04");
  EXPECT_FALSE(load({CalendarDate{1999, 1, 1}, std::nullopt}).ok());
}

TEST_F(TickerChartTest, AFileThatIsNoHistoryIsNamedWithItsLine) {
  // This load has to come before the first write, while the file does not exist yet.
  const Status missing = load({});
  EXPECT_TRUE(missing.isNotFound());
  EXPECT_NE(missing.message().find("no price history of ABC yet"), std::string::npos);
  write({"1998-06-01,4:01PM,11,0,0,100,classic", "10000-01-01,4:01PM,12,0,0,200,classic",
         "1998-06-03,4:01PM,13,0,0,200,classic"});
  EXPECT_NE(load({}).message().find(path_ +
                                    ": not a price history as Pellwick writes it (line 3: the date "
                                    "\"10000-01-01\" is not a date YYYY-MM-DD)"),
            std::string::npos);
  write({"1998-06-02,4:01PM,11,0,0,100,classic", "1998-06-01,4:01PM,12,0,0,200,classic",
         "1998-06-03,4:01PM,13,0,0,200,classic"});
  EXPECT_NE(load({}).message().find("line 3 is dated before the line above it"), std::string::npos);
  write({"1998-06-01,4:01PM,N/A,0,0,100,classic", "1998-06-03,4:01PM,13,0,0,200,classic"});
  EXPECT_NE(load({}).message().find("line 2: the quote \"N/A\" is not a decimal"),
            std::string::npos);
}

}  // namespace
}  // namespace pw
