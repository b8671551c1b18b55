/*
 * Compares ByteSearch and FindDigit with fixed expectations and with the standard string searches
 * on random data. The generators have constant seeds, so a failure repeats on the next run.
 */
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
  // The cases fix the edges: an empty needle is found at 0 even in an empty haystack, case
  // matters, and a zero byte is an ordinary character, which is why those literals carry the s
  // suffix.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.needle + " in " + c.haystack);
    EXPECT_EQ(ByteSearch(c.needle).find(c.haystack), c.at);
  }
}

TEST(ByteSearch, AgreesWithStringFind) {
  std::mt19937 rng(11);
  const char alphabet[] = "ab:<>A\0";
  for (int n = 0; n < 20000; ++n) {
    // Needles of 1 to 4 bytes meet haystacks of 0 to 23, so the needle is sometimes the longer
    // one.
    std::string needle(1 + rng() % 4, ' '), haystack(rng() % 24, ' ');
    // Seven choices cover the six visible characters and the written zero byte, but not the
    // literal's own terminator.
    for (char& c : needle) c = alphabet[rng() % 7];
    for (char& c : haystack) c = alphabet[rng() % 7];
    ASSERT_EQ(ByteSearch(needle).find(haystack), haystack.find(needle))
        << "needle '" << needle << "' haystack '" << haystack << "'";
  }
  // Lines and blocks: sixteen positions at a time and their tail, memchr
  // for long haystacks, common and rare anchors.
  const char* const needles[] = {"a>", "A>", "http:", "Copyright", "aa", "e a", "980608"};
  // Built mostly from the needles' own characters, so that partial matches are frequent.
  const char lineAlphabet[] = "aA>e :httpCopyrigh980608\x80";
  for (int n = 0; n < 4000; ++n) {
    std::string haystack(rng() % 1200, ' ');
    for (char& c : haystack) c = lineAlphabet[rng() % (sizeof lineAlphabet - 1)];
    // An empty haystack keeps start 0, since substr(1) would throw on it.
    for (const char* needle : needles) {
      // A view from an odd start, so that the loads fall anywhere.
      const std::string_view view = std::string_view(haystack).substr(haystack.empty() ? 0 : 1);
      ASSERT_EQ(ByteSearch(needle).find(view), view.find(needle))
          << "needle '" << needle << "' haystack '" << view << "'";
    }
  }
}

TEST(ByteSearch, FindDigitAgreesWithFindFirstOf) {
  std::mt19937 rng(12);
  for (int n = 0; n < 4000; ++n) {
    std::string text(rng() % 80, ' ');
    // About one byte in 32 is deliberately a digit and the rest are arbitrary, so the first digit
    // falls at varying places or is missing.
    for (char& c : text) c = static_cast<char>(rng() % 256 < 8 ? '0' + rng() % 10 : rng() % 256);
    ASSERT_EQ(FindDigit(text), text.find_first_of("0123456789")) << testing::PrintToString(text);
  }
}

}  // namespace
}  // namespace pw
