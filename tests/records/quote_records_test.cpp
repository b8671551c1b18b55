/*
 * Checks how a stored quote row turns into record values, from its parts to the whole: the row is
 * cut into six cells, a clock time is rewritten in ISO form, and a full row then yields typed
 * values in the order of the record's keys. The tables compare exact strings, so a change of
 * layout or time format shows here.
 */
#include "records/quote_records.h"

#include <gtest/gtest.h>

namespace pw {
namespace {

using Cells = std::array<std::string, 6>;

// The columns start at 0, 8, 17, 28, 38 and 47. In the case that runs on, the 9-byte ticker moves
// the time from 8 to 10, and the 12-byte quote then moves the change from 28 to 32.
TEST(QuoteRecordsTest, CellsAreCutAtTheColumnsAndAWideOneRunsOn) {
  const struct {
    const char* line;
    Cells cells;
  } cases[] = {
      {"ABC     4:01PM   12 1/2     +1/4      +2.04%   1,234,500   ",
       {"ABC", "4:01PM", "12 1/2", "+1/4", "+2.04%", "1,234,500"}},
      // Empty cells stay empty; a line cut short has no more cells.
      {"ABC              7                             5", {"ABC", "", "7", "", "", "5"}},
      {"ABC     4:01PM", {"ABC", "4:01PM", "", "", "", ""}},
      {"", {"", "", "", "", "", ""}},
      // A ticker of 9 bytes and a quote of 12 push the later cells right.
      {"ABCDEFGHI 4:01PM   123456789012 +1/4      +2.04%   7",
       {"ABCDEFGHI", "4:01PM", "123456789012", "+1/4", "+2.04%", "7"}},
      // A cell exactly as wide as its column.
      {"ABCDEFG 22:00:09 140.250000 -0.750000 -0.5300% 123456789012",
       {"ABCDEFG", "22:00:09", "140.250000", "-0.750000", "-0.5300%", "123456789012"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    EXPECT_EQ(QuoteRowCells(c.line), c.cells);
  }
}

// With AM or PM the hour runs from 1 to 12, where 12AM is hour 0 and 12PM stays 12; without them
// it runs from 0 to 23.
TEST(QuoteRecordsTest, TimesOfTheClockBecomeIsoTimes) {
  const struct {
    const char* cell;
    const char* iso;
  } cases[] = {
      {"4:01PM", "16:01"},
      {"12:05PM", "12:05"},
      {"12:01AM", "00:01"},
      {"9:30 am", "09:30"},
      {"11:59pm", "23:59"},
      {"16:01", "16:01"},
      {"0:00", "00:00"},
      {"22:00:09", "22:00:09"},
      {"4:01:30PM", "16:01:30"},
      // Anything else stays as it is.
      {"Jun 8", "Jun 8"},
      {"13:00PM", "13:00PM"},
      {"0:10AM", "0:10AM"},
      {"24:00", "24:00"},
      {"4:60", "4:60"},
      {"4:1", "4:1"},
      {"104:01", "104:01"},
      {":01", ":01"},
      {"4:01XM", "4:01XM"},
      {"4:01:7", "4:01:7"},
      {"1998-06-08", "1998-06-08"},
  };
  for (const auto& c : cases) EXPECT_EQ(IsoTime(c.cell), c.iso) << c.cell;
}

TEST(QuoteRecordsTest, ARecordHoldsTheAskedTickerItsSourceAndItsDay) {
  // The ticker comes from the argument, so "abc" keeps its case. "n/a", the blank volume and the
  // empty day become nulls.
  const auto values = QuoteRecordValues("ABC     4:01PM   12 1/2     +1/4      n/a               ",
                                        "abc", "classic", "");
  ASSERT_EQ(QuoteRecordKeys().size(), values.size());
  const struct {
    RecordValue::Kind kind;
    const char* text;
  } expected[] = {{RecordValue::Kind::kText, "abc"},     {RecordValue::Kind::kText, "16:01"},
                  {RecordValue::Kind::kNumber, "12.5"},  {RecordValue::Kind::kNumber, "0.25"},
                  {RecordValue::Kind::kNull, ""},        {RecordValue::Kind::kNull, ""},
                  {RecordValue::Kind::kText, "classic"}, {RecordValue::Kind::kNull, ""}};
  // One counter indexes keys, values and expectations, so a new key needs its row in expected too.
  for (std::size_t k = 0; k < values.size(); ++k) {
    SCOPED_TRACE(QuoteRecordKeys()[k].name);
    EXPECT_EQ(values[k].kind, expected[k].kind);
    EXPECT_EQ(values[k].text, expected[k].text);
  }
  EXPECT_EQ(QuoteRecordValues("", "X", "primary", "1998-06-08")[7].text, "1998-06-08");
}

}  // namespace
}  // namespace pw
