/*
 * Cuts a row into trimmed views in one left-to-right pass, where each cell's end decides the next
 * one's start.
 */
#include "alerts/quote_fields.h"

#include "extract/quote_row.h"
#include "platform/ascii.h"

namespace pw {

QuoteFields SplitQuoteRow(std::string_view row) {
  static_assert(std::size(kQuoteColumnWidths) == std::tuple_size_v<QuoteFields>);
  QuoteFields fields{};
  std::size_t start = 0;
  for (std::size_t k = 0; k < fields.size() && start < row.size(); ++k) {
    std::size_t end = std::min(start + kQuoteColumnWidths[k], row.size());
    while (end < row.size() && row[end] != ' ') ++end;
    fields[k] = TrimAsciiBlanks(row.substr(start, end - start));
    // After a cell that reaches the row's end, start exceeds row.size(): the loop stops and later
    // fields stay empty.
    start = end + 1;
  }
  return fields;
}

}  // namespace pw
