/*
 * Works out what a Delete News run removes without touching the list or the disk: the selection is
 * cut to the limit, then its texts are turned into rows and file names.
 */
#include "lists/news_delete.h"

#include <algorithm>

#include "app/row_removal.h"

namespace pw {

NewsCollection CollectNewsTexts(const std::vector<std::string>& selectedTexts) {
  NewsCollection c;
  const std::size_t taken = std::min(selectedTexts.size(), kNewsDeleteLimit);
  c.texts.reserve(taken);
  for (std::size_t i = 0; i < taken; ++i) c.texts.push_back(selectedTexts[i]);
  c.surplus = static_cast<int>(selectedTexts.size() - taken);
  return c;
}

NewsRemoval PlanNewsRemoval(const std::vector<std::string>& lines,
                            std::span<const NewsRecord> table,
                            const std::vector<std::string>& texts) {
  NewsRemoval removal;
  removal.rows = RowsInRemovalOrder(lines, texts);
  for (int row : removal.rows) {
    const auto k = static_cast<std::size_t>(row);
    removal.fileNames.push_back(k < table.size() ? table[k].fileName : std::string());
  }
  // Sorted only after the names are gathered, so the two vectors need not match by index: removal
  // order 5, 2 gives rows 2, 5 but the names of 5, 2.
  std::sort(removal.rows.begin(), removal.rows.end());
  return removal;
}

}  // namespace pw
