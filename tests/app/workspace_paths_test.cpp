/*
 * Checks how names become paths in a workspace. A ticker or article name is taken only if it is a
 * bare file name, and a refused one yields an empty path. Ticker bytes are turned from
 * Windows-1252 into UTF-8, with no two tickers tried here sharing a file name.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "app/workspace.h"

namespace pw {
namespace {

using namespace std::string_literals;

TEST(WorkspacePaths, IsBareFileName) {
  // Dots are refused only as the whole name, so ..x passes. The s suffix keeps the NUL in a\0b; a
  // plain literal would end there and read as the bare name a.
  struct Case {
    std::string name;
    bool bare;
  } cases[] = {
      {"MSFT", true},        {"^DJI", true}, {"A B", true},    {"..x", true},
      {"DateiListe:", true}, {"", false},    {".", false},     {"..", false},
      {"a/b", false},        {"/", false},   {"a\0b"s, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(IsBareFileName(c.name), c.bare);
  }
}

TEST(WorkspacePaths, TickerPageArticleAndChartPageOnlyForBareNames) {
  const Workspace w = MakeWorkspace("/w");
  EXPECT_EQ(w.tickerPage("IBM "), "/w/ticker/IBM .html");
  EXPECT_EQ(w.article("news3.html"), "/w/news/news3.html");
  EXPECT_EQ(w.article("..news.html"), "/w/news/..news.html");
  EXPECT_EQ(w.chartPage("IBM"), "/w/charts/IBM.html");
  EXPECT_EQ(TickerFilePath(w.tickerDir, "IBM", ".json"), "/w/ticker/IBM.json");
  // A ticker is Windows-1252 text; the system keeps file names in UTF-8.
  EXPECT_EQ(w.tickerPage("caf\xE9"), "/w/ticker/caf\xC3\xA9.html");
  // 0x80 is the euro sign, U+20AC, three bytes in UTF-8. 0x81 stands for no character in
  // Windows-1252 and becomes U+0081, so it still gets a name.
  EXPECT_EQ(w.tickerPage("\x80\x81"), "/w/ticker/\xE2\x82\xAC\xC2\x81.html");
  EXPECT_EQ(w.chartPage("caf\xE9"), "/w/charts/caf\xC3\xA9.html");
  for (const std::string& bad : {"../x"s, "../t_list"s, "/etc/passwd"s, ""s, "."s, ".."s,
                                 "sub/news0.html"s, "news0.html/"s, "a\0b"s}) {
    SCOPED_TRACE(bad);
    EXPECT_EQ(w.tickerPage(bad), "");
    EXPECT_EQ(w.article(bad), "");
    EXPECT_EQ(w.chartPage(bad), "");
  }
}

TEST(WorkspacePaths, EveryTickerHasANameOfItsOwnAndAsciiIsItsOwnName) {
  std::set<std::string> names;
  for (int a = 1; a < 256; ++a) {
    // b runs 0, 15, ... 255, which is 18 values for each of 255 first bytes: 4590 tickers, some
    // with a NUL, must give 4590 names.
    for (int b = 0; b < 256; b += 15) {
      const std::string ticker = {static_cast<char>(a), static_cast<char>(b)};
      const std::string name = TickerFileName(ticker);
      EXPECT_TRUE(names.insert(name).second) << ticker;
      if (a < 0x80 && b < 0x80) {
        EXPECT_EQ(name, ticker);
      }
    }
  }
}

TEST(WorkspacePaths, FolderOf) {
  EXPECT_EQ(FolderOf("/tmp/x/K.txt"), "/tmp/x");
  // The root keeps its slash, while a name without a slash has no folder.
  EXPECT_EQ(FolderOf("/K.txt"), "/");
  EXPECT_EQ(FolderOf("K.txt"), "");
}

}  // namespace
}  // namespace pw
