#include "app/workspace.h"

#include <gtest/gtest.h>

#include <string>

namespace pw {
namespace {

using namespace std::string_literals;

TEST(WorkspacePaths, IsBareFileName) {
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
  EXPECT_EQ(DataFilePath(w.tickerDir, "IBM", ".json"), "/w/ticker/IBM.json");
  for (const std::string& bad : {"../x"s, "../t_list"s, "/etc/passwd"s, ""s, "."s, ".."s,
                                 "sub/news0.html"s, "news0.html/"s, "a\0b"s}) {
    SCOPED_TRACE(bad);
    EXPECT_EQ(w.tickerPage(bad), "");
    EXPECT_EQ(w.article(bad), "");
    EXPECT_EQ(w.chartPage(bad), "");
  }
}

}  // namespace
}  // namespace pw
