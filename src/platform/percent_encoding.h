// Percent-encoding of the bytes a caller says cannot stand in a URL, and
// the one rule for a ticker put into a request address.
#pragma once

#include <string>
#include <string_view>

namespace pw {

// Appends bytes to out, each byte for which mustEscape is true as "%XX".
template <typename Predicate>
void AppendPercentEncoded(std::string& out, std::string_view bytes, Predicate mustEscape) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  for (char c : bytes) {
    auto u = static_cast<unsigned char>(c);
    if (mustEscape(u)) {
      out += '%';
      out += kHex[u >> 4];
      out += kHex[u & 15];
    } else {
      out += c;
    }
  }
}

// The ticker with every byte that cannot stand as itself in a request path
// or query percent-encoded; all other bytes stay as they are.
std::string EncodeTickerForPath(std::string_view ticker);

}  // namespace pw
