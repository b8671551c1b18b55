#include "app/ticker_order.h"

#include <algorithm>

#include "platform/cp1252.h"

namespace pw {

namespace {

unsigned char Lower(char c) {
  return Cp1252Lower(static_cast<unsigned char>(c));
}

unsigned char Base(char c) {
  return Cp1252BaseLetter(Lower(c));
}

// Byte by byte through key, then the shorter first; 0 when equal.
template <typename Key>
int Compare(std::string_view a, std::string_view b, Key key) {
  const std::size_t n = a.size() < b.size() ? a.size() : b.size();
  for (std::size_t i = 0; i < n; ++i) {
    const unsigned char x = key(a[i]);
    const unsigned char y = key(b[i]);
    if (x != y) return x < y ? -1 : 1;
  }
  return a.size() < b.size() ? -1 : a.size() > b.size() ? 1 : 0;
}

}  // namespace

bool TickerLess(std::string_view a, std::string_view b) {
  // Letters first as their base letters, so that accented ones sit beside
  // them; only a tie looks at the accents. Case never counts.
  const int byBase = Compare(a, b, Base);
  if (byBase != 0) return byBase < 0;
  return Compare(a, b, Lower) < 0;
}

void SortTickers(std::vector<std::string>& tickers) {
  std::stable_sort(tickers.begin(), tickers.end(),
                   [](const std::string& a, const std::string& b) { return TickerLess(a, b); });
}

}  // namespace pw
