// The logic of Delete Ticker: which selected lines one run takes and which
// Tickerlist lines the passes remove. Lines are compared as whole strings,
// byte for byte and case-sensitively.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace pw {

// Tickers one Delete Ticker run works on at most.
inline constexpr std::size_t kTickerDeleteLimit = 100;

struct TickerCollection {
  std::vector<std::string> texts;  // at most kTickerDeleteLimit, in list order
  int surplus = 0;                 // non-empty selected lines left out, one message each
};

// selectedTexts: the texts of the selected lines in list order. Empty
// lines are left out and do not count towards the limit.
TickerCollection CollectTickersForDelete(const std::vector<std::string>& selectedTexts);

// The rows RowsInRemovalOrder removes (see row_removal.h), ascending.
std::vector<int> TickerRowsToRemove(const std::vector<std::string>& lines,
                                    const std::vector<std::string>& texts);

}  // namespace pw
