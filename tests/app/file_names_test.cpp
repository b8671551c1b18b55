/*
 * Checks how a ticker becomes the name of its page file: which names can stand as a single path
 * component, how the page's path is built, and which folder a path lies in. A ticker that could
 * leave the folder gives an empty path.
 */
#include "app/file_names.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace pw {
namespace {

using namespace std::string_literals;

TEST(FileNames, IsBareFileName) {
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

// 0x80 is the euro sign in Windows-1252, three bytes in UTF-8. 0x81 has no character there and
// becomes U+0081, so it still gets a name.
TEST(FileNames, TickerPagePath) {
  EXPECT_EQ(TickerPagePath("/w/ticker/", "IBM "), "/w/ticker/IBM .html");
  EXPECT_EQ(TickerPagePath("/w/ticker/", "../t_list"), "");
  EXPECT_EQ(TickerPagePath("/w/ticker/", ".."), "");
  // A ticker is Windows-1252 text; the system keeps file names in UTF-8.
  EXPECT_EQ(TickerPagePath("/w/ticker/", "caf\xE9"), "/w/ticker/caf\xC3\xA9.html");
  EXPECT_EQ(TickerPagePath("/w/ticker/", "\x80\x81"), "/w/ticker/\xE2\x82\xAC\xC2\x81.html");
}

// Tries 255 first bytes with 18 second bytes. Two tickers sharing a name would overwrite each
// other's page.
TEST(FileNames, EveryTickerHasANameOfItsOwnAndAsciiIsItsOwnName) {
  std::set<std::string> names;
  for (int a = 1; a < 256; ++a) {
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

TEST(FileNames, FolderOf) {
  EXPECT_EQ(FolderOf("/tmp/x/K.txt"), "/tmp/x");
  EXPECT_EQ(FolderOf("/K.txt"), "/");
  EXPECT_EQ(FolderOf("K.txt"), "");
}

}  // namespace
}  // namespace pw
