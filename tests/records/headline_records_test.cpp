/*
 * Checks how a headline's text and address become the values of a record. IsoDay turns a six-digit
 * date key into an ISO day, and HeadlineRecordValues uses the known ticker to separate date and
 * title. Today's date is passed in, so the choice of century does not depend on the clock.
 */
#include "records/headline_records.h"

#include <gtest/gtest.h>

namespace pw {
namespace {

// Only the year matters to these cases; the braces set the remaining fields to zero.
LocalDateTime Today(int year) {
  LocalDateTime today{};
  today.year = year;
  today.month = 1;
  today.day = 5;
  return today;
}

// The century is the latest that puts the year no later than next year. With today in 2027, 28
// becomes 2028 but 29 falls back to 1929. Impossible days and malformed keys give an empty string.
TEST(HeadlineRecordsTest, ADateKeyIsTheLatestDayUpToNextYear) {
  const struct {
    const char* key;
    int year;  // today's
    const char* iso;
  } cases[] = {
      {"270105", 2027, "2027-01-05"},
      {"281231", 2027, "2028-12-31"},
      {"291231", 2027, "1929-12-31"},
      {"980608", 2027, "1998-06-08"},
      {"980608", 1998, "1998-06-08"},
      {"990101", 1998, "1999-01-01"},
      {"000101", 1999, "2000-01-01"},
      {"240229", 2027, "2024-02-29"},
      {"000229", 2027, "2000-02-29"},
      // No day.
      {"250229", 2027, ""},
      {"271301", 2027, ""},
      {"270100", 2027, ""},
      {"270132", 2027, ""},
      {"??????", 2027, ""},
      {"2701", 2027, ""},
      {"2701051", 2027, ""},
      {"27o105", 2027, ""},
      {"", 2027, ""},
  };
  for (const auto& c : cases) EXPECT_EQ(IsoDay(c.key, Today(c.year)), c.iso) << c.key;
}

TEST(HeadlineRecordsTest, ALineGivesItsDateTitleAndAddress) {
  const struct {
    HeadlineEntry entry;
    const char* ticker;
    const char* date;  // "" for none
    const char* title;
  } cases[] = {
      {{"http://n.example/270105/a", "270105: ABC - Up again"}, "ABC", "2027-01-05", "Up again"},
      {{"http://n.example/a", "??????: ABC - No date"}, "ABC", "", "No date"},
      // A date of fewer bytes, and a title that holds the separator too.
      {{"http://n.example/27/a", "27: ABC - x: ABC - y"}, "ABC", "", "x: ABC - y"},
      // A ticker with blanks and dashes.
      {{"", "270105: A - B - Title"}, "A - B", "2027-01-05", "Title"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.entry.text);
    const auto values = HeadlineRecordValues(c.entry, c.ticker, "news", Today(2027));
    // Stops the test before the indexing below could run past the end.
    ASSERT_EQ(values.size(), HeadlineRecordKeys().size());
    EXPECT_EQ(values[0].text, c.ticker);
    EXPECT_EQ(values[1].text, c.date);
    // A missing date must be marked null, not merely be empty text; the same goes for the address.
    EXPECT_EQ(values[1].kind == RecordValue::Kind::kNull, *c.date == '\0');
    EXPECT_EQ(values[2].text, c.title);
    EXPECT_EQ(values[3].kind == RecordValue::Kind::kNull, c.entry.url.empty());
    EXPECT_EQ(values[3].text, c.entry.url);
    EXPECT_EQ(values[4].text, "news");
  }
}

}  // namespace
}  // namespace pw
