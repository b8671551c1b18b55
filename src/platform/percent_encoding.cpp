#include "platform/percent_encoding.h"

namespace pw {

namespace {

// The ticker is the value of a query parameter: besides what a URL cannot
// hold, the bytes that would end the value or start another parameter.
bool NeedsEscape(unsigned char c) {
  if (c <= 0x20 || c >= 0x7F) return true;
  switch (c) {
    case '#':
    case '%':
    case '"':
    case '<':
    case '>':
    case '\\':
    case '^':
    case '`':
    case '{':
    case '|':
    case '}':
    case '&':
    case '+':
    case '=':
    case ';': return true;
    default: return false;
  }
}

}  // namespace

std::string EncodeTickerForPath(std::string_view ticker) {
  std::string out;
  out.reserve(ticker.size());
  AppendPercentEncoded(out, ticker, NeedsEscape);
  return out;
}

}  // namespace pw
