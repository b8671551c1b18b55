/*
 * Checks how LoadQuoteTable turns a saved quotes table into records, and how ValueEntry looks an
 * entry up in them. Line and Table build the text in its fixed columns; the fixture writes it to a
 * scratch file and loads it from there. The loader passes over the heading and empty lines, cuts
 * the others by position and stops at kQuoteTableSlots records, so a ticker beyond that cannot be
 * valued.
 */
#include "portfolio/quote_table.h"

#include <gtest/gtest.h>

#include "portfolio/entry_row.h"
#include "quotes/quotes_table.h"
#include "support/real_files.h"
#include "support/temp_dir.h"

namespace pw {
namespace {

using test::WriteFile;

// A plain quotes table line with its columns at 0, 8, 17, 28, 38 and 47.
std::string Line(const std::string& ticker, const std::string& quote,
                 const std::string& volume = "1,234,500") {
  char line[256];
  // Each width plus the blank after it leads to the next column: 7 + 1 = 8, then 17, 28, 38 and
  // 47. The widths are minimums, so a longer text would push the later columns out of place.
  std::snprintf(line, sizeof line, "%-7s %-8s %-10s %-9s %-8s %-12s", ticker.c_str(), "4:01PM",
                quote.c_str(), "+1/4", "+2.04%", volume.c_str());
  return line;
}

std::string Table(const std::vector<std::string>& lines) {
  std::string text = std::string(kQuotesTableHeader) + "\r\n";
  for (const std::string& line : lines) text += line + "\r\n";
  return text;
}

class QuoteTableTest : public testing::Test {
 protected:
  QuoteTableLoad load(const std::string& text) {
    WriteFile(path_, text);
    return LoadQuoteTable(test::RealFiles(), path_);
  }
  test::ScopedTempDir dir_;
  const std::string path_ = dir_.file("K08061998.txt");
};

TEST_F(QuoteTableTest, ReadsTheColumnsByPosition) {
  QuoteTableLoad l = load(Table({Line("ABC", "12 1/2"), "", Line("D E", "12.375", "7")}));
  ASSERT_TRUE(l.status.ok()) << l.status.message();
  ASSERT_EQ(l.records.size(), 2u);  // the empty line fills no slot
  const QuoteRecord& r = l.records[0];
  EXPECT_EQ(r.ticker, "ABC");
  EXPECT_EQ(r.time, "4:01PM");
  // Fractions and decimals both become numbers: 12 1/2 reads as 12.5, +1/4 as 0.25 and 12.375 as
  // it stands. The percent sign and the commas in the volume are passed over.
  EXPECT_EQ(r.quote, 12.5);
  EXPECT_EQ(r.change, 0.25);
  EXPECT_EQ(r.relativeChange, 2.04);
  EXPECT_EQ(r.volume, 1234500);
  EXPECT_EQ(l.records[1].ticker, "DE");  // blanks are left out
  EXPECT_EQ(l.records[1].quote, 12.375);
  EXPECT_EQ(l.records[1].volume, 7);
}

TEST_F(QuoteTableTest, FillsNinetyNineSlotsAndTheLaterDuplicateValues) {
  std::vector<std::string> lines;
  // Ticker Ti stands at index i - 1, so the second T1 takes the place of T51 and T100 is the
  // hundredth line, the first without a slot.
  for (int i = 1; i <= 100; ++i) lines.push_back(Line("T" + std::to_string(i), "1"));
  lines[50] = Line("T1", "2");  // T1 again, later
  QuoteTableLoad l = load(Table(lines));
  ASSERT_EQ(l.records.size(), kQuoteTableSlots);
  EXPECT_EQ(l.records.back().ticker, "T99");

  const std::string hundredth = MakeEntryRow({"T100", "d", "1", "5"}).row;
  EXPECT_EQ(ValueEntry(hundredth, l.records), hundredth);  // not found
  const std::string first = MakeEntryRow({"T1", "d", "1", "5"}).row;
  EXPECT_NE(ValueEntry(first, l.records).find("2,000"), std::string::npos);
}

TEST_F(QuoteTableTest, HeaderOnlyAndMissingFilesLeaveNoSlot) {
  QuoteTableLoad l = load(Table({}));
  EXPECT_TRUE(l.status.ok());
  EXPECT_TRUE(l.records.empty());

  l = LoadQuoteTable(test::RealFiles(), dir_.file("K01011999.txt"));
  EXPECT_FALSE(l.status.ok());
  EXPECT_EQ(l.status.message(), "No qoutestable " + dir_.file("K01011999.txt") + " found!");
  EXPECT_TRUE(l.records.empty());

  l = LoadQuoteTable(test::RealFiles(), dir_.path());  // a folder is no quotes table either
  EXPECT_FALSE(l.status.ok());
}

TEST_F(QuoteTableTest, LongLinesNulBytesAndManyRowsAreTakenAsTheyAre) {
  std::vector<std::string> lines;
  lines.push_back(Line("LONG", "3") + std::string(5000, 'x'));
  // The explicit lengths keep the zero bytes, at which a plain C string would end. Three
  // characters and 14 blanks put the 4 at column 17, where the quote begins.
  lines.push_back(std::string("N\0L", 3) + std::string(14, ' ') + std::string("4\0", 2));
  // This line ends before column 8, so the time and all the fields after it lie beyond its end and
  // must be taken as empty.
  lines.push_back("SHORT");
  for (int i = 0; i < 1000; ++i) lines.push_back(Line("R" + std::to_string(i), "1"));
  QuoteTableLoad l = load(Table(lines));
  ASSERT_TRUE(l.status.ok());
  ASSERT_EQ(l.records.size(), kQuoteTableSlots);
  EXPECT_EQ(l.records[0].quote, 3);
  EXPECT_EQ(l.records[0].volume, 1234500);  // the x's after the volume are not digits
  EXPECT_EQ(l.records[1].ticker, std::string("N\0L", 3));
  EXPECT_EQ(l.records[1].quote, 4);
  EXPECT_EQ(l.records[2].ticker, "SHORT");
  EXPECT_EQ(l.records[2].quote, 0);  // an empty quote text reads as 0
}

}  // namespace
}  // namespace pw
