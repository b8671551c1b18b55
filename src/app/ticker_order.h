// The Tickerlist's sort order: alphabetical without regard to case, the
// letters of Windows-1252 included, an accented letter beside its base
// letter (after it where all else is equal); other bytes compared
// unsigned, so they sort after every ASCII one. Equal keys keep their
// insertion order.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace pw {

// True when a sorts before b.
bool TickerLess(std::string_view a, std::string_view b);

// Puts tickers in Tickerlist order, as the list shows the lines of
// "t_list.txt".
void SortTickers(std::vector<std::string>& tickers);

}  // namespace pw
