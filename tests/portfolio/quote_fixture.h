// A quotes table record with a ticker and a quote, for valuing rows.
#pragma once

#include <optional>
#include <string>
#include <utility>

#include "portfolio/quote_table.h"

namespace pw::test {

inline QuoteRecord Quote(std::string ticker, std::optional<double> quote) {
  QuoteRecord r;
  r.ticker = std::move(ticker);
  r.quote = quote;
  return r;
}

}  // namespace pw::test
