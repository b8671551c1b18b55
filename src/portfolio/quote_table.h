// The quotes table as the portfolio manager reads it: the plain quotes
// table file (the "K" file the Quotes dialog saves), one record per data
// row, by the fixed column positions 0, 8, 17, 28, 38 and 47.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/file_system.h"

namespace pw {

// Slots a load fills at most; later data rows are read and ignored.
inline constexpr std::size_t kQuoteTableSlots = 99;

struct QuoteRecord {
  std::string ticker;  // as written in the table, blanks left out
  std::string time;
  std::optional<double> quote;  // nothing when the text has no finite value
  std::optional<double> change;
  std::optional<double> relativeChange;
  std::int32_t volume = 0;
};

// Mode 1: a price that may have a fraction: 12 1/2, +1/4, -1 1/4, 12.375.
// Mode 2: a plain decimal number. Any other mode: 0. Nothing when there is
// no finite value: a fraction whose denominator is empty or reads as 0
// (12 1/0, 12 abc, N/A) is no price at all, rather than a made-up one.
std::optional<double> ParsePrice(std::string_view text, int mode);

struct QuoteTableLoad {
  std::vector<QuoteRecord> records;  // at most kQuoteTableSlots, in file order
  // The stop message when the file is missing ("No qoutestable ...") or
  // cannot be read; then records is empty and no row is valued.
  Status status;
};

// Skips the first line (the header) and empty lines. Lines of any length
// and bytes of any value (NUL included) are taken as they are.
QuoteTableLoad LoadQuoteTable(FileSystem& files, const std::string& path);

}  // namespace pw
