/*
 * Writes small saved quote tables into a temporary folder, reads them back through
 * ReadQuoteTableRecords and checks the records, the skipped lines and the returned status. The
 * date of a record comes from the file's name, not from its contents. A row that cannot be used is
 * listed as skipped and does not fail the read.
 */
#include "history/quote_table_import.h"

#include <gtest/gtest.h>

#include "support/real_files.h"
#include "support/temp_dir.h"

namespace pw {
namespace {

const std::string kTableHeader = "Ticker  Time     Quote      Change    Rel.[%]  Volume\r\n";

TEST(QuoteTableImport, EveryRowOfASavedTableDatedByTheFilesName) {
  test::ScopedTempDir dir;
  const std::string path = dir.file("K08061998.txt");
  test::WriteFile(path, kTableHeader +
                            "ABC     4:01PM   12 1/2     +1/4      +2.04%   1,234,500  \r\n"
                            "\r\n"
                            "XYZ     3:59PM   7 7/8      -1/8      -1.56%   900        \r\n"
                            "BAD     4:01PM   N/A        N/A       N/A      N/A        \r\n"
                            "        4:01PM   1          0         0%       0          \r\n");
  QuoteTableImport table;
  ASSERT_TRUE(ReadQuoteTableRecords(test::RealFiles(), path, table).ok());
  ASSERT_EQ(table.records.size(), 2u);
  EXPECT_EQ(table.records[0].ticker, "ABC");
  EXPECT_EQ(
      table.records[0].record,
      (HistoryRecord{{1998, 6, 8}, "4:01PM", "12.5", "0.25", "2.04", "1234500", "K08061998.txt"}));
  EXPECT_EQ(table.records[1].record.quote, "7.875");
  EXPECT_EQ(table.records[1].record.change, "-0.125");
  EXPECT_EQ(table.skipped,
            (std::vector<std::string>{path + " line 5: BAD: the quote \"N/A\" is not a number",
                                      path + " line 6: the ticker \"\" cannot be a file name"}));
}

TEST(QuoteTableImport, AFileThatIsNoSavedTableGivesNothing) {
  test::ScopedTempDir dir;
  QuoteTableImport table;
  // Day, month, year: the name says 31 February 1998, so eight digits in the right place are not
  // enough.
  test::WriteFile(dir.file("K31021998.txt"), kTableHeader);
  EXPECT_NE(ReadQuoteTableRecords(test::RealFiles(), dir.file("K31021998.txt"), table)
                .message()
                .find("the name holds no date"),
            std::string::npos);
  test::WriteFile(dir.file("K01021998.txt"), "\"Ticker\",\"Time\"\r\nABC,4:01PM\r\n");
  EXPECT_NE(ReadQuoteTableRecords(test::RealFiles(), dir.file("K01021998.txt"), table)
                .message()
                .find("not a plain quotes table"),
            std::string::npos);
  // This name holds a valid date, but the file was never written.
  EXPECT_TRUE(
      ReadQuoteTableRecords(test::RealFiles(), dir.file("K02021998.txt"), table).isNotFound());
}

}  // namespace
}  // namespace pw
