#include "app/ticker_order.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace pw {
namespace {

TEST(TickerOrder, IgnoresCaseAndKeepsBytesUnsigned) {
  EXPECT_TRUE(TickerLess("IBM ", "MSFT"));
  EXPECT_TRUE(TickerLess("ibm", "MSFT"));
  EXPECT_FALSE(TickerLess("MSFT", "msft"));
  EXPECT_FALSE(TickerLess("msft", "MSFT"));
  EXPECT_TRUE(TickerLess("IBM", "IBM "));
  // Bytes that are no letters still sort after every ASCII one.
  EXPECT_TRUE(TickerLess("Z", "\x80"));
}

TEST(TickerOrder, WindowsLettersFoldAndSitBesideTheirBaseLetters) {
  // In list order: an accented letter counts as its base letter first, and
  // only where that leaves a tie, after it.
  // NOLINTBEGIN(bugprone-suspicious-missing-comma): a hex escape ends where a literal does
  const std::vector<std::string> sorted = {"ab",
                                           "\xC4"
                                           "b",  // Äb
                                           "ac",
                                           "eclair",
                                           "\xC9"
                                           "CLAIR",
                                           "\xE9"
                                           "clair2",
                                           "Etude",
                                           "\xE9"
                                           "tude",
                                           "\xF1"
                                           "u",  // ñu
                                           "NZ",
                                           "\x8A"
                                           "afe",  // Šafe
                                           "stra\xDF"
                                           "e",  // straße
                                           "sz",
                                           "zz",
                                           "\x80"};
  // NOLINTEND(bugprone-suspicious-missing-comma)
  std::vector<std::string> names(sorted.rbegin(), sorted.rend());
  std::stable_sort(names.begin(), names.end(), TickerLess);
  EXPECT_EQ(names, sorted);
  // Upper and lower case of a Windows letter are one key.
  EXPECT_FALSE(TickerLess("\xC9T\xC9", "\xE9t\xE9"));
  EXPECT_FALSE(TickerLess("\xE9t\xE9", "\xC9T\xC9"));
}

}  // namespace
}  // namespace pw
