#include "app/list_session.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "support/real_files.h"
#include "support/temp_dir.h"

namespace pw {
namespace {

using test::ReadFile;
using test::ScopedTempDir;
using test::WriteFile;

TEST(ListSession, ReadsBothListsAndWritesThemBackAtTheEnd) {
  ScopedTempDir dir;
  WriteFile(dir.file("t_list.txt"), "MSFT\r\nIBM \r\n");
  WriteFile(dir.file("n_list.txt"), "A headline\r\nnews0.html\r\n");
  const Workspace workspace = MakeWorkspace(dir.path());
  ListSession lists(test::RealFiles(), workspace);
  NewsTable table;
  const ListStart start = lists.load(table);
  EXPECT_EQ(start.tickers, (std::vector<std::string>{"MSFT", "IBM "}));
  EXPECT_EQ(start.newsLines, (std::vector<std::string>{"A headline"}));
  EXPECT_EQ(table[0].fileName, "news0.html");
  EXPECT_EQ(start.notice, "");

  table[1] = {"news1.html", "Another"};
  ASSERT_TRUE(lists.saveTickers({"AAA", "MSFT"}).ok());
  ASSERT_TRUE(lists.saveNews(table, 2).ok());
  EXPECT_EQ(ReadFile(dir.file("t_list.txt")), "AAA\r\nMSFT\r\n");
  EXPECT_EQ(ReadFile(dir.file("n_list.txt")),
            "A headline\r\nnews0.html\r\nAnother\r\nnews1.html\r\n");
  EXPECT_EQ(lists.keptNotice(), "");
}

TEST(ListSession, MissingListsAreMadeEmpty) {
  ScopedTempDir dir;
  ListSession lists(test::RealFiles(), MakeWorkspace(dir.path()));
  NewsTable table;
  const ListStart start = lists.load(table);
  EXPECT_TRUE(start.tickers.empty());
  EXPECT_TRUE(start.newsLines.empty());
  EXPECT_EQ(start.notice, "");
  EXPECT_EQ(ReadFile(dir.file("t_list.txt")), "");
  EXPECT_EQ(ReadFile(dir.file("n_list.txt")), "");
}

TEST(ListSession, AFileThatCannotBeReadWholeIsNamedAndNeverWrittenOver) {
  for (const char* name : {"t_list.txt", "n_list.txt"}) {
    SCOPED_TRACE(name);
    ScopedTempDir dir;
    // A folder in the file's place cannot be read.
    std::filesystem::create_directory(dir.file(name));
    ListSession lists(test::RealFiles(), MakeWorkspace(dir.path()));
    NewsTable table;
    const ListStart start = lists.load(table);
    const bool tickers = std::string(name) == "t_list.txt";
    const std::string list = tickers ? "ticker list" : "news list";
    EXPECT_NE(
        start.notice.find(std::string("Pellwick leaves ") + name +
                          " as it is at Exit, so changes to the " + list + " are not saved.\n"),
        std::string::npos)
        << start.notice;

    EXPECT_TRUE(lists.saveTickers({"AAA"}).ok());
    EXPECT_TRUE(lists.saveNews(table, 0).ok());
    EXPECT_TRUE(std::filesystem::is_directory(dir.file(name)));
    EXPECT_EQ(lists.keptNotice(),
              std::string(name) +
                  " was left as it was: it could not be read whole when Pellwick started, so the "
                  "changes to the " +
                  list + " are not saved.\n");
    // The other file is written as usual.
    EXPECT_EQ(ReadFile(dir.file(tickers ? "n_list.txt" : "t_list.txt")), tickers ? "" : "AAA\r\n");
  }
}

}  // namespace
}  // namespace pw
