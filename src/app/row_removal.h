// The removal passes of the delete commands, one rule for every list: which
// rows go for a set of texts, and the closing up of what stays. Lines are
// compared as whole strings, byte for byte and case-sensitively.
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <vector>

namespace pw {

// For each text in order, one pass over the lines from the first: a line
// equal to it goes, and the line that moves into its place is not compared
// in that pass. Returns the removed rows as numbered before the first pass,
// in the order they go. Linear in the number of lines per text.
std::vector<int> RowsInRemovalOrder(const std::vector<std::string>& lines,
                                    const std::vector<std::string>& texts);

// Removes rows (ascending, each once) from the first count items, the later
// ones moving up in order; the items freed at the end become empty. Rows
// at or past count touch nothing.
template <typename Item>
void EraseRows(std::span<Item> items, std::size_t count, const std::vector<int>& rows) {
  if (count > items.size()) count = items.size();
  std::size_t write = 0;
  std::size_t next = 0;  // into rows
  for (std::size_t read = 0; read < count; ++read) {
    if (next < rows.size() && static_cast<std::size_t>(rows[next]) == read) {
      ++next;
      continue;
    }
    if (write != read) items[write] = std::move(items[read]);
    ++write;
  }
  for (std::size_t k = write; k < count; ++k) items[k] = Item{};
}

}  // namespace pw
