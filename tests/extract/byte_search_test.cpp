#include "extract/byte_search.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

namespace pw {
namespace {

using namespace std::string_literals;

TEST(ByteSearch, FindsTheFirstOccurrence) {
  struct Case {
    std::string needle, haystack;
    std::size_t at;
  } cases[] = {
      {"http:", "<a href=\"http://h/\">http:</a>", 9},
      {"http:", "https://h/ http:", 11},
      {"http:", "http", ByteSearch::npos},
      {"A>", "</a></A>", 6},
      {"a>", "a>", 0},
      {"Copyright", "copyright COPYRIGHT", ByteSearch::npos},
      {"Yahoo TimeStamp", "xx Yahoo TimeStamp", 3},
      {"", "abc", 0},
      {"", "", 0},
      {"x", "", ByteSearch::npos},
      {"a\0b"s, "aa\0b"s, 1},
      {"\xE9:", "\xE9\xE9:", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.needle + " in " + c.haystack);
    EXPECT_EQ(ByteSearch(c.needle).find(c.haystack), c.at);
  }
}

TEST(ByteSearch, AgreesWithStringFind) {
  std::mt19937 rng(11);
  const char alphabet[] = "ab:<>A\0";
  for (int n = 0; n < 20000; ++n) {
    std::string needle(1 + rng() % 4, ' '), haystack(rng() % 24, ' ');
    for (char& c : needle) c = alphabet[rng() % 7];
    for (char& c : haystack) c = alphabet[rng() % 7];
    ASSERT_EQ(ByteSearch(needle).find(haystack), haystack.find(needle))
        << "needle '" << needle << "' haystack '" << haystack << "'";
  }
}

}  // namespace
}  // namespace pw
