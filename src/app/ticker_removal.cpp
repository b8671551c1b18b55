/*
 * Prepares a Delete Ticker run in two steps: the selected texts are collected up to a limit, then
 * matched against the lines to find the rows to remove.
 */
#include "app/ticker_removal.h"

#include <algorithm>

#include "app/row_removal.h"

namespace pw {

TickerCollection CollectTickersForDelete(const std::vector<std::string>& selectedTexts) {
  TickerCollection c;
  for (const std::string& text : selectedTexts) {
    if (text.empty()) continue;
    if (c.texts.size() < kTickerDeleteLimit)
      c.texts.push_back(text);
    else
      ++c.surplus;
  }
  return c;
}

std::vector<int> TickerRowsToRemove(const std::vector<std::string>& lines,
                                    const std::vector<std::string>& texts) {
  std::vector<int> removed = RowsInRemovalOrder(lines, texts);
  // Rows arrive in pass order; TickerList::removeRows needs them ascending.
  std::sort(removed.begin(), removed.end());
  return removed;
}

}  // namespace pw
