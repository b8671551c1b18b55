/*
 * Checks the steps between a row of the quotes table and a line of the history file.
 * RecordOfQuoteRow cuts a row into a record, RecordLine writes the record as CSV, and
 * ParseRecordLine reads it back or gives the reason it cannot. SameQuote and SameRecord then
 * decide whether two records count as equal. Reasons are compared as whole texts, so a change of
 * wording must be made here too.
 */
#include "history/history_record.h"

#include <gtest/gtest.h>

namespace pw {
namespace {

// The quotes table line of the worked example: columns at 0, 8, 17, 28,
// 38 and 47.
const std::string kRow = "ABC     4:01PM   12 1/2     +1/4      +2.04%   1,234,500   ";

TEST(RecordOfQuoteRow, TheWorkedExampleAsItsRecordLine) {
  HistoryRecord record;
  ASSERT_TRUE(RecordOfQuoteRow(kRow, {1998, 6, 8}, kClassicSource, record).ok());
  EXPECT_EQ(QuoteRowTicker(kRow), "ABC");
  EXPECT_EQ(RecordLine(record), "1998-06-08,4:01PM,12.5,0.25,2.04,1234500,classic\n");
  // The table's line is the row less its last blank: the same record.
  HistoryRecord fromTable;
  ASSERT_TRUE(RecordOfQuoteRow(kRow.substr(0, 59), {1998, 6, 8}, "K08061998.txt", fromTable).ok());
  // The sources differ, classic against K08061998.txt, so SameRecord must not take the source into
  // account.
  EXPECT_TRUE(SameRecord(record, fromTable));
  EXPECT_EQ(fromTable.source, "K08061998.txt");
}

TEST(RecordOfQuoteRow, ARowThatIsNoQuoteGivesItsReason) {
  struct Case {
    std::string row;
    const char* reason;
  };
  // In the third row the percent lacks its % and is still accepted, so the volume is the first
  // cell to fail. The ten characters of the last ticker run past column 8, where the time begins.
  const Case cases[] = {
      {"ABC     4:01PM   N/A        +1/4      +2.04%   1,234,500",
       "the quote \"N/A\" is not a number"},
      {"ABC     4:01PM   12 1/2     unch      +2.04%   1,234,500",
       "the change \"unch\" is not a number"},
      {"ABC     4:01PM   12 1/2     +1/4      2.04     1.2.3",
       "the volume \"1.2.3\" is not a number"},
      {"ABC     4:01PM   12 1/2", "the change is missing"},
      {"ABCDEFGHIJ 4:01PM   12 1/2     +1/4      +2.04%   1,234,500",
       "a cell is too long for its column, so the columns are not in place"},
  };
  for (const Case& c : cases) {
    HistoryRecord record;
    const Status s = RecordOfQuoteRow(c.row, {1998, 6, 8}, kClassicSource, record);
    EXPECT_EQ(s.message(), c.reason) << c.row;
  }
}

TEST(RecordLine, QuotesWhatNeedsItAndKeepsEveryRecordOnOneLine) {
  HistoryRecord record{{2024, 5, 3}, "Jun 8, \"late\"", "1", "0", "0", "10", "my, source"};
  // A field holding a comma or a quote is put in quotes, and each quote inside it is doubled; the
  // other fields stay bare.
  EXPECT_EQ(RecordLine(record), "2024-05-03,\"Jun 8, \"\"late\"\"\",1,0,0,10,\"my, source\"\n");
  HistoryRecord back;
  std::string line = RecordLine(record);
  // ParseRecordLine takes a line without its end, while RecordLine writes one.
  line.pop_back();
  ASSERT_TRUE(ParseRecordLine(line, back).ok());
  EXPECT_EQ(back, record);

  // A line break within a field would split the record in two. Each such character becomes a
  // blank, so \r\n turns into two, and the text does not come back as it was.
  record.time = "4:01\r\nPM";
  record.source = "a\nb";
  EXPECT_EQ(RecordLine(record), "2024-05-03,4:01  PM,1,0,0,10,a b\n");
}

TEST(ParseRecordLine, AnythingButSevenFieldsWithADateAndFourDecimalsIsNoRecord) {
  HistoryRecord record;
  ASSERT_TRUE(ParseRecordLine("1998-06-08,4:01PM,12.5,0.25,2.04,1234500,classic", record).ok());
  EXPECT_EQ(record,
            (HistoryRecord{{1998, 6, 8}, "4:01PM", "12.5", "0.25", "2.04", "1234500", "classic"}));
  // The time and the source may be empty; the line still has its seven fields.
  ASSERT_TRUE(ParseRecordLine("1998-06-08,,12.5,0.25,2.04,1234500,", record).ok());
  // The date must have a four-digit year and exist in the calendar, and the numbers must already
  // be in stored form, so a fraction or a plus sign is refused. A quote may open only at the start
  // of a field and close only at its end.
  const struct {
    const char* line;
    const char* reason;
  } bad[] = {
      {"10000-01-01,4:01PM,12.5,0.25,2.04,1234500,classic",
       "the date \"10000-01-01\" is not a date YYYY-MM-DD"},
      {"1998-02-30,4:01PM,12.5,0.25,2.04,1234500,classic",
       "the date \"1998-02-30\" is not a date YYYY-MM-DD"},
      {"1998-06-08,4:01PM,12 1/2,0.25,2.04,1234500,classic",
       "the quote \"12 1/2\" is not a decimal"},
      {"1998-06-08,4:01PM,12.5,0.25,+2.04,1234500,classic",
       "the change_percent \"+2.04\" is not a decimal"},
      {"1998-06-08,4:01PM,12.5,0.25,2.04,1234500", "it has 6 fields instead of 7"},
      {"1998-06-08,4:01PM,12.5,0.25,2.04,1234500,classic,x", "it has more than 7 fields"},
      {"1998-06-08,4:0\"1PM,12.5,0.25,2.04,1234500,classic", "a quote is out of place"},
      {"1998-06-08,\"4:01PM,12.5,0.25,2.04,1234500,classic", "a quote is out of place"},
      {"1998-06-08,\"4:01\"PM,12.5,0.25,2.04,1234500,classic", "a quote is out of place"},
  };
  for (const auto& b : bad)
    EXPECT_EQ(ParseRecordLine(b.line, record).message(), b.reason) << b.line;
}

TEST(SameQuote, TheNumbersCompareByValueAndTheTimeByItsText) {
  const HistoryRecord a{{1998, 6, 8}, "4:01PM", "12.5", "0.25", "2.04", "100", "classic"};
  HistoryRecord b = a;
  b.quote = "12.50";
  b.volume = "200";
  b.date = {1998, 6, 9};
  // The quote differs only in its text and SameQuote passes over volume and date, so the two count
  // as one quote.
  EXPECT_TRUE(SameQuote(a, b));
  EXPECT_FALSE(SameRecord(a, b));
  b.time = "4:02PM";
  EXPECT_FALSE(SameQuote(a, b));
  // Starts again from a, so that the change is the only difference left.
  b = a;
  b.change = "0.5";
  EXPECT_FALSE(SameQuote(a, b));
}

}  // namespace
}  // namespace pw
