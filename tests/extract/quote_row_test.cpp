/*
 * Runs GetQuoteRow on HTML pages and checks the fixed-width text row that comes back. The page is
 * read in lines: QuoteBlockCollector keeps those from a line holding "More Info" up to one holding
 * "Chart", and the cells of that text become padded columns. A table of small pages pins the
 * single rules, and random pages are compared with a reference reader. The other tests cover pages
 * that are absent or fail to read, and the limits on memory and on collected text.
 */
#include "extract/quote_row.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "extract/page_reader.h"
#include "support/page_scan_reference.h"
#include "support/peak_memory.h"
#include "support/random_page.h"
#include "support/real_files.h"
#include "support/temp_dir.h"

namespace pw {
namespace {

using test::DataPath;
using test::ScopedTempDir;
using test::WriteFile;
using namespace std::string_literals;

// The status is checked here because a failed read also comes with an empty row, which some cases
// expect as their result.
std::string RowOfPage(const std::string& page) {
  ScopedTempDir dir;
  WriteFile(dir.file("T.html"), page);
  QuoteRowResult result = GetQuoteRow(test::RealFiles(), dir.file("T.html"));
  EXPECT_TRUE(result.status.ok()) << result.status.message();
  return result.row;
}

TEST(QuoteRow, WorkedExample) {
  QuoteRowResult result = GetQuoteRow(test::RealFiles(), DataPath("quotes/ABC.html"));
  ASSERT_TRUE(result.status.ok()) << result.status.message();
  const std::string& row = result.row;
  EXPECT_EQ(row, "ABC     4:01PM   12 1/2     +1/4      +2.04%   1,234,500    ");
  // The columns start at 0, 8, 17, 28, 38 and 47, so their widths are 8, 9, 11, 10, 9 and 13, 60
  // in total. The size must hold before the substr calls, since substr throws when its start lies
  // past the end.
  ASSERT_EQ(row.size(), 60u);
  EXPECT_EQ(row.substr(0, 3), "ABC");
  EXPECT_EQ(row.substr(8, 6), "4:01PM");
  EXPECT_EQ(row.substr(17, 6), "12 1/2");
  EXPECT_EQ(row.substr(28, 4), "+1/4");
  EXPECT_EQ(row.substr(38, 6), "+2.04%");
  EXPECT_EQ(row.substr(47, 9), "1,234,500");
}

// A closed cell is filled with blanks to its column width and gets at least one: ten letters in
// the 8-wide first column make eleven bytes. From the seventh cell on, just that one blank
// follows. A cell ending in a tab gets no padding and stays open, so "AB\t" and "C" share the
// first column, four bytes and four blanks. In "ABCDE" the cell is never closed, so it is not
// padded, and "DE" is left out as the last two bytes.
TEST(QuoteRow, CellRules) {
  struct Case {
    const char* name;
    // A std::string, because one case holds a zero byte that would end a C string; its literals
    // carry the s suffix to keep their full length.
    std::string page;
    std::string row;
  } cases[] = {
      {"a /td right after More Info closes an empty first column",
       "<tr><td>More Info</td><td>ABC</td><td>4:01PM</td></tr>\n<td>Chart</td>\n",
       "        ABC      4:01PM     "},
      {"cells before More Info on its line are not seen",
       "<td>XYZ</td><th>More Info</th><td>ABC</td></tr>\nChart\n", "ABC     "},
      {"upper-case cell marks are ignored",
       "More Info<TD>up</TD><Td>mixed</tD><td>ABC</td></tr>\nChart\n", "ABC     "},
      {"seventh and later cells are not padded",
       "More Info<td>1</td><td>2</td><td>3</td><td>4</td><td>5</td><td>6</td>"
       "<td>7</td><td>8</td></tr>\nChart\n",
       "1       2        3          4         5        6            7 8 "},
      {"a tab-ended cell merges into the next",
       "More Info<td>AB\t</td><td>C</td><td>x</td></tr>\nChart\n", "AB\tC    x        "},
      {"an empty cell after a tab cell merges too",
       "More Info<td>AB\t</td><td></td><td>C</td><td>x</td></tr>\nChart\n", "AB\tC    x        "},
      {"a lone tab is the whole row", "More Info<td>\t</td></tr>\nChart\n", "\t"},
      {"the last two bytes are never taken", "More Info<td>ABCDE\n", "ABC"},
      {"a long cell pushes the rest right", "More Info<td>ABCDEFGHIJ</td><td>x</td></tr>\nChart\n",
       "ABCDEFGHIJ x        "},
      {"tags inside a cell are dropped, entities kept",
       "More Info<td nowrap><a href=\"/q?s=A\"><b>A&amp;B</b></a></td></tr>\nChart\n", "A&amp;B "},
      {"line ends inside a cell vanish", "More Info\n<td>1,234\n,500</td></tr>\nChart\n",
       "1,234,500 "},
      {"collecting runs until a Chart line and starts again at More Info",
       "More Info\n<td>A</td>\n<td>Chart</td><td>no</td>\n<td>skipped</td>\n"
       "<th>More Info</th><td>B</td>\n<td>C</td></tr>\nChart\n",
       "A       B        C          "},
      {"a line with both words is never collected",
       "<th>More Info</th><td>Chart</td>\n<td>ABC</td></tr>\n", ""},
      {"a line with both words ends a block",
       "More Info<td>A</td>\n<td>More Info</td><td>Chart</td>\n<td>B</td></tr>\n", "A       "},
      {"no More Info", "<td>ABC</td><td>4:01PM</td></tr>\nChart\n", ""},
      {"More Info with no cell after it", "<th>More Info</th></tr>\nChart\n", ""},
      {"bytes are carried", "More Info<td>\xE9\0\xFF</td></tr>\nChart\n"s, "\xE9\0\xFF     "s},
      {"a lone CR does not end a line", "More Info<td>A</td>\r<td>Chart</td>\r<td>B</td>\n", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(RowOfPage(c.page), c.row);
  }
}

TEST(QuoteRow, AgreesWithAPlainReadingOfTheRules) {
  constexpr std::size_t kBlock = kPageBlockSize;
  ScopedTempDir dir;
  const std::string path = dir.file("P.html");
  test::RandomPage pages(1998, kBlock);
  for (int n = 0; n < 3000; ++n) {
    // Now and then a page of several blocks, with long lines and marks
    // cut by a block boundary.
    const std::string page = pages.make(n % 100 == 0 ? 3 * kBlock : 1 + pages.below(2000));
    WriteFile(path, page);
    QuoteRowResult result = GetQuoteRow(test::RealFiles(), path);
    SCOPED_TRACE("page " + std::to_string(n) + " of " + std::to_string(page.size()) + " bytes");
    ASSERT_TRUE(result.status.ok()) << result.status.message();
    // The reference gets the same block limit; without it, it could read cells that the collector
    // has cut off.
    ASSERT_EQ(result.row, test::ReferenceQuoteRow(page, kQuoteBlockLimit));
  }
}

TEST(QuoteRow, CollectorKeepsOnlyTheBlocks) {
  QuoteBlockCollector collector;
  collector.addLine("<html>");
  collector.addLine("<tr><th>More Info</th>");
  collector.addLine("<td>A</td>");
  collector.addLine("<td>Chart</td>");
  collector.addLine("<td>outside</td>");
  // Lines are joined as they come, and the "Chart" line closes the block without being kept
  // itself. start() is the offset of "More Info" in the kept text: the 8 bytes of "<tr><th>", with
  // the "<html>" line not counted.
  EXPECT_EQ(collector.text(), "<tr><th>More Info</th><td>A</td>");
  EXPECT_EQ(collector.start(), 8u);
}

TEST(QuoteRow, ReadOnlyPageIsRead) {
  ScopedTempDir dir;
  const std::string path = dir.file("RO.html");
  WriteFile(path, "More Info<td>RO</td></tr>\nChart\n");
  // With mode 0444 an open that asks for write access fails, unless the test runs as root.
  ASSERT_EQ(::chmod(path.c_str(), 0444), 0);
  QuoteRowResult result = GetQuoteRow(test::RealFiles(), path);
  EXPECT_TRUE(result.status.ok()) << result.status.message();
  EXPECT_EQ(result.row, "RO      ");
}

// An absent page is no error, while the next two tests want one for a page that exists but cannot
// be read. The row is empty in both situations, so the status is what tells them apart.
TEST(QuoteRow, MissingPageGivesTheEmptyRow) {
  ScopedTempDir dir;
  QuoteRowResult result = GetQuoteRow(test::RealFiles(), dir.file("NONE.html"));
  EXPECT_TRUE(result.status.ok());
  EXPECT_EQ(result.row, "");
}

TEST(QuoteRow, UnreadablePageNamesTheFile) {
  ScopedTempDir dir;
  // Reading the start of a process's memory file fails even for root.
  const std::string path = dir.file("MEM.html");
  ASSERT_EQ(::symlink("/proc/self/mem", path.c_str()), 0);
  QuoteRowResult result = GetQuoteRow(test::RealFiles(), path);
  EXPECT_FALSE(result.status.ok());
  // The message has to hold the path as it was passed in, not the target of the link.
  EXPECT_NE(result.status.message().find(path), std::string::npos) << result.status.message();
  EXPECT_EQ(result.row, "");
}

TEST(QuoteRow, FolderInPlaceOfThePageIsUnreadable) {
  ScopedTempDir dir;
  const std::string path = dir.file("DIR.html");
  ASSERT_EQ(::mkdir(path.c_str(), 0777), 0);
  QuoteRowResult result = GetQuoteRow(test::RealFiles(), path);
  EXPECT_FALSE(result.status.ok());
  EXPECT_NE(result.status.message().find(path), std::string::npos) << result.status.message();
  EXPECT_EQ(result.row, "");
}

TEST(QuoteRow, HoldsOneLineAndABoundedBlock) {
  ScopedTempDir dir;
  // A "More Info" block that never meets its "Chart" line, with a line
  // just past a size at which a buffer growing by doubling copies itself.
  const std::size_t kLine = (33u << 20) + 1;
  test::WriteLongFile(dir.file("T.html"),
                      "<th>More Info</th><td>ABC</td><td>4:01PM</td></tr>\n<td>", 'x', kLine,
                      "</td>\n<td>after</td>\n");
  // Created after the page is written, so that building the file comes before the measured call.
  test::PeakMemory peak;
  QuoteRowResult result = GetQuoteRow(test::RealFiles(), dir.file("T.html"));
  // The line once, and room for small things (an eighth more, and freed
  // memory held back, in a sanitizer build).
  EXPECT_LE(peak.grown(), kLine + kLine / 8 + (8u << 20));
  ASSERT_TRUE(result.status.ok()) << result.status.message();
  // The cells before the cap still make the row; the long cell is cut.
  EXPECT_EQ(result.row.substr(0, 17), "ABC     4:01PM   ");
}

TEST(QuoteBlockCollector, CollectsAtMostItsLimit) {
  QuoteBlockCollector collector;
  const std::string line(100000, 'x');
  collector.addLine("<th>More Info</th>");
  // The limit of 100 rounds ends the loop after 10,000,000 bytes, so a collector that never gets
  // full fails the checks below instead of looping forever.
  for (int i = 0; i < 100 && !collector.full(); ++i) collector.addLine(line);
  EXPECT_TRUE(collector.full());
  // The size is exactly the limit, so a line that runs past it is cut rather than dropped whole.
  EXPECT_EQ(collector.text().size(), kQuoteBlockLimit);
  EXPECT_EQ(collector.start(), 4u);
}

}  // namespace
}  // namespace pw
