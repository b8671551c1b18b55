/*
 * Pins which strings may serve as one file name, and that a ticker failing this gets an empty page
 * path.
 */
#include "app/file_names.h"

#include <gtest/gtest.h>

#include <string>

namespace pw {
namespace {

using namespace std::string_literals;

// The s suffix keeps the NUL inside the string; a plain literal would end at the a.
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

TEST(FileNames, TickerPagePath) {
  EXPECT_EQ(TickerPagePath("/w/ticker/", "IBM "), "/w/ticker/IBM .html");
  EXPECT_EQ(TickerPagePath("/w/ticker/", "../t_list"), "");
  EXPECT_EQ(TickerPagePath("/w/ticker/", ".."), "");
}

}  // namespace
}  // namespace pw
