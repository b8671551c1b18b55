#include "app/ticker_order.h"

#include "platform/ascii.h"

namespace pw {

namespace {

// As unsigned bytes, so that bytes beyond ASCII sort after every ASCII one.
unsigned char Fold(char c) {
  return static_cast<unsigned char>(AsciiLower(c));
}

}  // namespace

bool TickerLess(std::string_view a, std::string_view b) {
  std::size_t n = a.size() < b.size() ? a.size() : b.size();
  for (std::size_t i = 0; i < n; ++i) {
    unsigned char x = Fold(a[i]);
    unsigned char y = Fold(b[i]);
    if (x != y) return x < y;
  }
  return a.size() < b.size();
}

}  // namespace pw
