/*
 * Tests the path from saved quote pages to a finished table: a batch of tickers becomes
 * fixed-width lines, and those lines become plain text, CSV text or a file on disk. The fixture
 * lays out a private ticker folder, so the fill tests read real files, while the CSV cutting and
 * file name tests work on strings alone. The two expected lines below tie the halves together,
 * since the fill must produce them exactly and the CSV and save tests start from the same text.
 */
#include "quotes/quotes_table.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "support/faulty_file_system.h"
#include "support/real_files.h"
#include "support/temp_dir.h"

namespace pw {
namespace {

using test::DataPath;
using test::ReadFile;
using test::ScopedTempDir;
using test::WriteFile;
using namespace std::string_literals;

// Cells start at columns 0, 8, 17, 28, 38 and 47, and the last is padded to column 59. The
// trailing blanks belong to the expected value.
const std::string kAbcLine = "ABC     4:01PM   12 1/2     +1/4      +2.04%   1,234,500   ";
const std::string kXyzLine = "XYZ     10:15AM  3 1/8      -1/16     -1.96%   20,000      ";

// A ticker folder holding ABC (the fixture page) and XYZ.
class QuotesTable : public ::testing::Test {
 protected:
  // The folder is made first because both pages go inside it.
  void SetUp() override {
    std::filesystem::create_directory(dir());
    WriteFile(page("ABC"), ReadFile(DataPath("quotes/ABC.html")));
    // The smallest page this suite uses for one ticker: a heading row, then one row whose cells
    // appear in kXyzLine in the same order. The closing Chart cell adds nothing to the line.
    WriteFile(page("XYZ"),
              "<tr><th>More Info</th></tr>\n"
              "<tr><td><a href=\"/q?s=XYZ\">XYZ</a></td><td>10:15AM</td><td><b>3 1/8</b></td>"
              "<td>-1/16</td><td>-1.96%</td><td>20,000</td>\n"
              "<td><a href=\"/c?s=XYZ\">Chart</a></td></tr>\n");
  }
  // Inside the work folder, so that a page outside it stays private too.
  std::string dir() const { return work_.path() + "/ticker/"; }
  // dir() ends in a slash, so the ticker can be appended directly.
  std::string page(const std::string& ticker) const { return dir() + ticker + ".html"; }
  // GoogleTest builds a new fixture object for each test, so pages that one test adds or removes
  // do not carry over to the next.
  ScopedTempDir work_;
};

// The heading shown is 53 characters, shorter than a 59-character row, so the last CSV field, cut
// from column 47, simply ends where the line does.
TEST_F(QuotesTable, EmptyBatchGivesTheHeaderAlone) {
  TableFill fill = FillTable(test::RealFiles(), TickerBatch{}, dir());
  EXPECT_TRUE(fill.status.ok());
  EXPECT_EQ(fill.lines, std::vector<std::string>{kQuotesTableHeader});
  EXPECT_EQ(PlainTableText(fill.lines),
            "Ticker  Time     Quote      Change    Rel.[%]  Volume\r\n");
  EXPECT_EQ(CsvTableText(fill.lines),
            "\"Ticker\",\"Time\",\"Quote\",\"Change\",\"Rel.[%]\",\"Volume\"\r\n");
}

TEST_F(QuotesTable, FillScansTheWholeBatch) {
  // The ABC page is also stored under names that must not be read, so an entry followed by mistake
  // shows up as an extra kAbcLine instead of passing unnoticed.
  const std::string abc = ReadFile(DataPath("quotes/ABC.html"));
  WriteFile(page("DateiListe:"), abc);
  WriteFile(page("dateiliste:"), abc);
  // This lies beside the ticker folder, exactly where "../t_list" would lead if it were pasted
  // into a path.
  WriteFile(work_.file("t_list.html"), abc);
  TickerBatch batch;
  batch[0] = "ABC";
  batch[2] = "DateiListe:";
  batch[3] = "NOPAGE";
  batch[4] = "../t_list";  // cannot name a page in the folder
  batch[50] = "XYZ";
  batch[60] = "ABC";
  batch[98] = "dateiliste:";  // only the exact marker is skipped
  batch[99] = "XYZ";
  TableFill fill = FillTable(test::RealFiles(), batch, dir());
  EXPECT_TRUE(fill.status.ok()) << fill.status.message();
  // Slots 0, 50, 60, 98 and 99 give the five rows. Empty slots do not end the scan, a missing page
  // is passed over without an error, and a repeated ticker gives a repeated row. Slot 98 yields
  // kAbcLine because the row shows the ticker found in the page, not the name in the batch.
  EXPECT_EQ(fill.lines, (std::vector<std::string>{kQuotesTableHeader, kAbcLine, kXyzLine, kAbcLine,
                                                  kAbcLine, kXyzLine}));
  EXPECT_EQ(kAbcLine.size(), 59u);
}

TEST_F(QuotesTable, UnreadablePageStopsTheFillAndKeepsTheLinesBefore) {
  // Reading the start of a process's memory file fails even for root.
  ASSERT_EQ(::symlink("/proc/self/mem", page("MEM").c_str()), 0);
  // The bad page sits between two good ones, so the result shows both that the ABC row survives
  // and that XYZ is not added after the failure.
  TickerBatch batch;
  batch[0] = "ABC";
  batch[1] = "MEM";
  batch[2] = "XYZ";
  TableFill fill = FillTable(test::RealFiles(), batch, dir());
  EXPECT_FALSE(fill.status.ok());
  EXPECT_NE(fill.status.message().find("MEM.html"), std::string::npos) << fill.status.message();
  EXPECT_EQ(fill.lines, (std::vector<std::string>{kQuotesTableHeader, kAbcLine}));
}

// Each line is handed over before the next page is read, so a caller that
// prints it holds nothing; a sink that says stop ends the fill.
TEST_F(QuotesTable, LinesGoToTheSinkAsTheyAreMade) {
  TickerBatch batch;
  batch[0] = "ABC";
  batch[1] = "XYZ";
  batch[2] = "ABC";
  std::vector<std::string> lines;
  std::vector<std::string> origins;
  // The sink runs during the fill, so a page it deletes is already gone when the fill reaches that
  // ticker.
  Status s = FillTableLines(test::RealFiles(), batch, dir(), SourceSet{},
                            [&](std::string_view line, const RowOrigin& origin) {
                              lines.emplace_back(line);
                              origins.push_back(origin.ticker + " " + origin.source);
                              // Gone before its turn comes: it yields no line.
                              if (line == kAbcLine) std::filesystem::remove(page("XYZ"));
                              // The second ABC row asks for the removal again;
                              // std::filesystem::remove returns false for a file that is not there
                              // and does not throw.
                              return true;
                            })
                 .status;
  EXPECT_TRUE(s.ok()) << s.message();
  EXPECT_EQ(lines, (std::vector<std::string>{kQuotesTableHeader, kAbcLine, kAbcLine}));
  // The heading comes with an empty ticker and source, which joined by a blank leave " ".
  EXPECT_EQ(origins, (std::vector<std::string>{" ", "ABC classic", "ABC classic"}));

  // The sink accepts the heading at size 1 and refuses after ABC at size 2. Stopping this way is
  // not an error, so the status stays ok, and the ABC in slot 2 adds no line.
  lines.clear();
  s = FillTableLines(test::RealFiles(), batch, dir(), SourceSet{},
                     [&](std::string_view line, const RowOrigin&) {
                       lines.emplace_back(line);
                       return lines.size() < 2;
                     })
          .status;
  EXPECT_TRUE(s.ok()) << s.message();
  EXPECT_EQ(lines, (std::vector<std::string>{kQuotesTableHeader, kAbcLine}));
}

// The spans are 7, 8, 10, 9, 8 and 12 characters wide, and the one character between neighbours is
// dropped. In the overlong case H at position 7 and M at 16 fall into those gaps, which leaves
// "ABCDEFG" and "IJ 4:01P".
TEST(QuotesCsv, LinesAreCutAtTheFixedSpans) {
  struct Case {
    const char* name;
    std::string line;
    std::string csv;
  } cases[] = {
      {"ordinary line", kAbcLine,
       "\"ABC\",\"4:01PM\",\"12 1/2\",\"+1/4\",\"+2.04%\",\"1,234,500\"\r\n"},
      // From the cells ABCDEFGHIJ, 4:01PM and 12 1/2: the long first cell
      // pushes the rest right and the fields take the wrong characters.
      {"overlong first cell", "ABCDEFGHIJ 4:01PM   12 1/2    ",
       "\"ABCDEFG\",\"IJ 4:01P\",\"   12 1/2\",\"\",\"\",\"\"\r\n"},
      {"every kind of trailing white space goes, quotes stay", "A\t\v\f\r\n |B\"C \t",
       "\"A\",\"B\"C\",\"\",\"\",\"\",\"\"\r\n"},
      {"leading blanks and non-ASCII bytes stay", " A\xA0",
       "\" A\xA0\",\"\",\"\",\"\",\"\",\"\"\r\n"},
      {"nothing past position 59", std::string(59, 'x') + "TAIL",
       "\"xxxxxxx\",\"xxxxxxxx\",\"xxxxxxxxxx\",\"xxxxxxxxx\",\"xxxxxxxx\",\"xxxxxxxxxxxx\"\r\n"},
      {"empty line", "", "\"\",\"\",\"\",\"\",\"\",\"\"\r\n"},
      {"NUL is carried", "A\0B"s, "\"A\0B\",\"\",\"\",\"\",\"\",\"\"\r\n"s},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(CsvTableLine(c.line), c.csv);
  }
}

// The save builds each line by appending a span and then trimming the whole
// text built so far; trimming only the span must come to the same.
TEST(QuotesCsv, TrimmingTheSpanEqualsTrimmingTheTextSoFar) {
  const auto literal = [](const std::string& line) {
    // Pairs of start and length.
    const std::size_t spans[][2] = {{0, 7}, {8, 8}, {17, 10}, {28, 9}, {38, 8}, {47, 12}};
    std::string text = "\"";
    for (int k = 0; k < 6; ++k) {
      // substr throws when the start lies beyond the end, so spans a short line does not reach are
      // skipped; a span it reaches in part is cut at its end.
      if (spans[k][0] < line.size()) text += line.substr(spans[k][0], spans[k][1]);
      // The text built so far always holds a quote, so the search finds something and the trim
      // cannot eat into earlier fields.
      text.erase(text.find_last_not_of(" \t\r\n\v\f") + 1);
      text += k < 5 ? "\",\"" : "\"\r\n";
    }
    return text;
  };
  // Mostly white space, to make trimming frequent, plus the quote, the character at which trimming
  // the whole text has to stop.
  const char alphabet[] = " \t\r\n\v\f\"a1,";
  std::mt19937 rng(7);
  for (int n = 0; n < 3000; ++n) {
    // Lengths run from 0 to 69, which covers empty lines, partly filled spans and text past
    // position 59.
    std::string line(rng() % 70, ' ');
    // The subtraction leaves out the literal's closing NUL.
    for (char& c : line) c = alphabet[rng() % (sizeof alphabet - 1)];
    ASSERT_EQ(CsvTableLine(line), literal(line)) << line;
  }
}

// The date is written as day, month and four-digit year, padded with zeros: 5 March 1998 gives
// 05031998. The first letter tells the formats apart.
TEST(QuotesTableNames, ProposedNamesCarryTheDate) {
  const LocalDateTime fifthMarch1998{1998, 3, 5};
  EXPECT_EQ(ProposedTableName(TableFormat::kPlain, fifthMarch1998), "K05031998.txt");
  EXPECT_EQ(ProposedTableName(TableFormat::kCsv, fifthMarch1998), "I05031998.txt");
  EXPECT_EQ(ProposedTableName(TableFormat::kCsv, LocalDateTime{2001, 12, 31}), "I31122001.txt");
}

TEST_F(QuotesTable, PlainFileRoundTrips) {
  TickerBatch batch;
  batch[0] = "ABC";
  batch[1] = "XYZ";
  TableFill fill = FillTable(test::RealFiles(), batch, dir());
  ScopedTempDir out;
  const std::string path = out.file("K05031998.txt");
  ASSERT_TRUE(SaveTable(test::RealFiles(), path, fill.lines, TableFormat::kPlain).ok());
  const std::string saved = ReadFile(path);
  EXPECT_EQ(saved,
            std::string(kQuotesTableHeader) + "\r\n" + kAbcLine + "\r\n" + kXyzLine + "\r\n");

  // Read back by splitting at CR LF, the lines are those of a fresh fill.
  std::vector<std::string> readBack;
  // The last line ends in CR LF too, so pos lands on saved.size() and the loop stops without
  // adding an empty line.
  for (std::size_t pos = 0; pos < saved.size();) {
    std::size_t end = saved.find("\r\n", pos);
    readBack.push_back(saved.substr(pos, end - pos));
    pos = end + 2;
  }
  EXPECT_EQ(readBack, FillTable(test::RealFiles(), batch, dir()).lines);
}

TEST_F(QuotesTable, SaveCsvReplacesTheWholeFile) {
  TickerBatch batch;
  batch[0] = "XYZ";
  ScopedTempDir out;
  const std::string path = out.file("I05031998.txt");
  // Far longer than the new table, so old bytes left behind the new text would show in the
  // comparison.
  WriteFile(path, std::string(5000, 'o'));
  ASSERT_TRUE(SaveTable(test::RealFiles(), path, FillTable(test::RealFiles(), batch, dir()).lines,
                        TableFormat::kCsv)
                  .ok());
  EXPECT_EQ(ReadFile(path),
            "\"Ticker\",\"Time\",\"Quote\",\"Change\",\"Rel.[%]\",\"Volume\"\r\n"
            "\"XYZ\",\"10:15AM\",\"3 1/8\",\"-1/16\",\"-1.96%\",\"20,000\"\r\n");
}

TEST(QuotesTableSave, FailureNamesTheFileAndLeavesNothing) {
  ScopedTempDir out;
  const std::vector<std::string> lines{kQuotesTableHeader, kAbcLine};
  WriteFile(out.file("plain"), "a file where a folder should be");
  // One path lies in a folder that does not exist, the other treats a plain file as a folder.
  const std::string paths[] = {out.file("missing/K.txt"), out.file("plain/K.txt")};
  for (const std::string& path : paths) {
    SCOPED_TRACE(path);
    Status s = SaveTable(test::RealFiles(), path, lines, TableFormat::kPlain);
    EXPECT_FALSE(s.ok());
    EXPECT_NE(s.message().find(path), std::string::npos) << s.message();
  }
  std::vector<std::string> left;
  for (const auto& e : std::filesystem::directory_iterator(out.path()))
    left.push_back(e.path().filename().string());
  // Neither a partial table, a temporary file nor a newly made "missing" folder may remain.
  EXPECT_EQ(left, std::vector<std::string>{"plain"});
  EXPECT_EQ(ReadFile(out.file("plain")), "a file where a folder should be");
}

TEST(QuotesTableSave, FolderThatTakesNoFileRefusesTheSave) {
  ScopedTempDir out;
  // Refused as a read-only folder refuses, even for root.
  test::FaultyFileSystem files;
  files.fail(test::FaultyFileSystem::Op::kCreate, out.file("K.txt"), EACCES);
  Status s = SaveTable(files, out.file("K.txt"), {kQuotesTableHeader}, TableFormat::kPlain);
  EXPECT_FALSE(s.ok());
  // The folder started empty, so anything found here would be left over from the refused save.
  EXPECT_TRUE(std::filesystem::is_empty(out.path()));
}

}  // namespace
}  // namespace pw
