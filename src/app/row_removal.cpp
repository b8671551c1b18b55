#include "app/row_removal.h"

namespace pw {

std::vector<int> RowsInRemovalOrder(const std::vector<std::string>& lines,
                                    const std::vector<std::string>& texts) {
  // The rows still in the list, in order; one compaction per pass.
  std::vector<int> alive(lines.size());
  for (std::size_t k = 0; k < alive.size(); ++k) alive[k] = static_cast<int>(k);
  std::vector<int> removed;
  std::vector<int> next;
  for (const std::string& text : texts) {
    next.clear();
    next.reserve(alive.size());
    for (std::size_t i = 0; i < alive.size(); ++i) {
      if (lines[static_cast<std::size_t>(alive[i])] != text) {
        next.push_back(alive[i]);
        continue;
      }
      removed.push_back(alive[i]);
      // The line that moved up into the removed place stays unchecked.
      if (i + 1 < alive.size()) next.push_back(alive[++i]);
    }
    alive.swap(next);
  }
  return removed;
}

}  // namespace pw
