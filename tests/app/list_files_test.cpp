/*
 * Checks loading and saving of the ticker list and the news list against real files in a temporary
 * folder. Tickers take one line each, while a news entry takes two, display text and then file
 * name, and is loaded into a line vector and a fixed table at the same index. A load reports two
 * separate things: status tells whether it succeeded, and readWhole turns false when existing
 * content could not be read. Saves are checked byte for byte and then loaded back where the format
 * is delicate.
 */
#include "app/list_files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "support/real_files.h"
#include "support/temp_dir.h"

namespace pw {
namespace {

using test::ReadFile;
using test::ScopedTempDir;
using test::WriteFile;

TEST(TickerListFile, MissingFileIsCreatedEmpty) {
  ScopedTempDir dir;
  TickerListLoad load = LoadTickerList(test::RealFiles(), dir.file("t_list.txt"));
  EXPECT_TRUE(load.status.ok());
  EXPECT_TRUE(load.tickers.empty());
  EXPECT_EQ(ReadFile(dir.file("t_list.txt")), "");
}

TEST(TickerListFile, SkipsEmptyLinesAndKeepsBlanksAndDuplicates) {
  ScopedTempDir dir;
  // Mixes CR LF, a bare LF and a last line with no ending, all of which must split correctly. Only
  // the empty line is dropped; the blank after IBM belongs to the ticker.
  WriteFile(dir.file("t_list.txt"), "MSFT\r\n\r\nIBM \r\nMSFT\nlast");
  TickerListLoad load = LoadTickerList(test::RealFiles(), dir.file("t_list.txt"));
  EXPECT_EQ(load.tickers, (std::vector<std::string>{"MSFT", "IBM ", "MSFT", "last"}));
}

TEST(TickerListFile, RoundTripsOddBytes) {
  ScopedTempDir dir;
  // The length 3 is needed because a plain literal would end at the zero byte. The lone CR in the
  // second ticker must not be taken for a line ending.
  const std::vector<std::string> tickers = {std::string("A\0B", 3), "C\rD", "\xE9t\xE9", " X "};
  ASSERT_TRUE(SaveTickerList(test::RealFiles(), dir.file("t_list.txt"), tickers).ok());
  // Each of the four tickers is three bytes plus CR LF, which makes 20 bytes; the explicit length
  // carries the zero byte into the expected text.
  EXPECT_EQ(ReadFile(dir.file("t_list.txt")),
            std::string("A\0B\r\nC\rD\r\n\xE9t\xE9\r\n X \r\n", 20));
  EXPECT_EQ(LoadTickerList(test::RealFiles(), dir.file("t_list.txt")).tickers, tickers);
}

TEST(TickerListFile, FailedWriteLeavesTheOldFileAndNoTemporary) {
  ScopedTempDir dir;
  // The parent folder does not exist, so the save cannot succeed, and the message must name the
  // file concerned.
  Status s = SaveTickerList(test::RealFiles(), dir.file("missing/t_list.txt"), {"NEW"});
  EXPECT_FALSE(s.ok());
  EXPECT_NE(s.message().find("t_list.txt"), std::string::npos);
  // A target that cannot be replaced fails at the rename: what stood there
  // stays, and the temporary file is gone.
  ASSERT_EQ(::mkdir(dir.file("t_list.txt").c_str(), 0777), 0);
  // The entry inside makes the folder non-empty and serves as the old content to look for
  // afterwards.
  WriteFile(dir.file("t_list.txt/keep"), "OLD");
  EXPECT_FALSE(SaveTickerList(test::RealFiles(), dir.file("t_list.txt"), {"NEW"}).ok());
  EXPECT_EQ(ReadFile(dir.file("t_list.txt/keep")), "OLD");
  // The iterator does not descend, so the single entry is the t_list.txt folder itself. A
  // temporary file left behind would make it 2.
  int entries = 0;
  for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(dir.path())) ++entries;
  EXPECT_EQ(entries, 1);
}

// One news file and its expected load. Entry k of lines and entry k of records describe the same
// news item, even where the file name is empty.
struct NewsCase {
  const char* name;
  std::string file;
  std::vector<std::string> lines;
  std::vector<std::pair<std::string, std::string>> records;  // file name, text
};

class NewsListFile : public ::testing::TestWithParam<NewsCase> {};

TEST_P(NewsListFile, LoadsEntriesInStep) {
  const NewsCase& c = GetParam();
  ScopedTempDir dir;
  WriteFile(dir.file("n_list.txt"), c.file);
  std::array<NewsRecord, kNewsCapacity> table;
  NewsListLoad load = LoadNewsList(test::RealFiles(), dir.file("n_list.txt"), table);
  ASSERT_TRUE(load.status.ok());
  EXPECT_EQ(load.lines, c.lines);
  // Only the records a case lists are compared; table slots beyond them are not looked at.
  for (std::size_t k = 0; k < c.records.size(); ++k) {
    EXPECT_EQ(table[k].fileName, c.records[k].first) << k;
    EXPECT_EQ(table[k].text, c.records[k].second) << k;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, NewsListFile,
    ::testing::Values(NewsCase{"pairs",
                               "A\r\nnews0.html\r\nB\r\nnews1.html\r\n",
                               {"A", "B"},
                               {{"news0.html", "A"}, {"news1.html", "B"}}},
                      NewsCase{"display_without_file_at_end",
                               "A\r\nnews0.html\r\nB\r\n",
                               {"A", "B"},
                               {{"news0.html", "A"}, {"", "B"}}},
                      NewsCase{"empty_file", "", {}, {}},
                      // A display line whose file line is empty still makes an entry, and
                      // the next pair gets its own record.
                      NewsCase{"empty_file_line",
                               "A\r\n\r\nB\r\nnews1.html\r\n",
                               {"A", "B"},
                               {{"", "A"}, {"news1.html", "B"}}},
                      // A file line without its display line is dropped with it.
                      NewsCase{"empty_display_line",
                               "\r\nnews0.html\r\nB\r\nnews1.html\r\n",
                               {"B"},
                               {{"news1.html", "B"}}}),
    [](const auto& param) { return std::string(param.param.name); });

TEST(NewsListFileLimit, LoadsTheFirstThousandPairs) {
  ScopedTempDir dir;
  std::string file;
  // 1200 pairs go past the table's end, so the load must stop after pair 999 without failing. Both
  // the last line and the last record are checked, to show that they stop together.
  for (int i = 0; i < 1200; ++i)
    file += "T" + std::to_string(i) + "\r\nnews" + std::to_string(i) + ".html\r\n";
  WriteFile(dir.file("n_list.txt"), file);
  std::array<NewsRecord, kNewsCapacity> table;
  NewsListLoad load = LoadNewsList(test::RealFiles(), dir.file("n_list.txt"), table);
  ASSERT_EQ(load.lines.size(), 1000u);
  EXPECT_EQ(load.lines.back(), "T999");
  EXPECT_EQ(table[999].fileName, "news999.html");
}

TEST(NewsListFileSave, WritesPairsAndEmptyFileForEmptyList) {
  ScopedTempDir dir;
  std::array<NewsRecord, kNewsCapacity> table;
  // The last argument is the number of records to write, counted from the start of the table. With
  // 0 the file is still created, but empty.
  ASSERT_TRUE(SaveNewsList(test::RealFiles(), dir.file("n_list.txt"), table, 0).ok());
  EXPECT_EQ(ReadFile(dir.file("n_list.txt")), "");
  table[0] = {"news0.html", "A"};
  // An empty file name is saved as an empty line rather than left out. Without that line, the
  // display text of a following entry would be read as this entry's file name.
  table[1] = {"", "B"};
  ASSERT_TRUE(SaveNewsList(test::RealFiles(), dir.file("n_list.txt"), table, 2).ok());
  EXPECT_EQ(ReadFile(dir.file("n_list.txt")), "A\r\nnews0.html\r\nB\r\n\r\n");
  std::array<NewsRecord, kNewsCapacity> back;
  NewsListLoad load = LoadNewsList(test::RealFiles(), dir.file("n_list.txt"), back);
  EXPECT_EQ(load.lines, (std::vector<std::string>{"A", "B"}));
  EXPECT_EQ(back[0].fileName, "news0.html");
  EXPECT_EQ(back[1].fileName, "");
}

TEST(ListFiles, FileThatIsThereButCannotBeReadIsNotReadWhole) {
  ScopedTempDir dir;
  // A folder under the file's name is something that exists but cannot be read as a list.
  ASSERT_EQ(::mkdir(dir.file("t_list.txt").c_str(), 0777), 0);
  TickerListLoad load = LoadTickerList(test::RealFiles(), dir.file("t_list.txt"));
  EXPECT_FALSE(load.status.ok());
  EXPECT_TRUE(load.tickers.empty());
  // The empty ticker vector alone looks like an empty list. This flag is what tells a caller that
  // there was content it did not get.
  EXPECT_FALSE(load.readWhole);

  // A read that fails for real: process memory at address 0.
  ASSERT_EQ(::symlink("/proc/self/mem", dir.file("n_list.txt").c_str()), 0);
  std::array<NewsRecord, kNewsCapacity> table;
  // Opening the link works and the read is what fails, so this covers an error that comes after a
  // good open.
  NewsListLoad news = LoadNewsList(test::RealFiles(), dir.file("n_list.txt"), table);
  EXPECT_FALSE(news.status.ok());
  EXPECT_FALSE(news.readWhole);

  // A file that is missing and cannot be made holds nothing to lose.
  TickerListLoad missing = LoadTickerList(test::RealFiles(), dir.file("no-folder/t_list.txt"));
  EXPECT_FALSE(missing.status.ok());
  EXPECT_TRUE(missing.readWhole);
  EXPECT_TRUE(LoadTickerList(test::RealFiles(), dir.file("fresh.txt")).readWhole);
}

}  // namespace
}  // namespace pw
