#include "lists/news_delete.h"

#include <algorithm>
#include <utility>

#include "lists/article_path.h"

namespace pw {

NewsCollection CollectNewsTexts(const std::vector<std::string>& selectedTexts) {
  NewsCollection c;
  const std::size_t taken = std::min(selectedTexts.size(), kNewsDeleteLimit);
  c.texts.assign(selectedTexts.begin(), selectedTexts.begin() + static_cast<std::ptrdiff_t>(taken));
  c.surplus = static_cast<int>(selectedTexts.size() - taken);
  return c;
}

NewsRemoval RemoveNewsEntries(std::vector<std::string>& lines, std::span<NewsRecord> table,
                              const std::vector<std::string>& texts) {
  NewsRemoval removal;
  // rowOf[k]: the row that entry k had before the first pass.
  std::vector<int> rowOf(lines.size());
  for (std::size_t k = 0; k < rowOf.size(); ++k) rowOf[k] = static_cast<int>(k);
  const std::size_t before = lines.size();

  for (const std::string& text : texts) {
    // One compaction per pass gives the same result as removing one entry
    // and moving every later one up, without the quadratic shifting.
    std::size_t write = 0;
    std::size_t read = 0;
    const std::size_t count = lines.size();
    auto keep = [&](std::size_t from) {
      if (write != from) {
        lines[write] = std::move(lines[from]);
        // Entries past the table (never made by the program) have empty
        // records.
        if (from < table.size())
          table[write] = std::move(table[from]);
        else if (write < table.size())
          table[write] = NewsRecord{};
        rowOf[write] = rowOf[from];
      }
      ++write;
    };
    while (read < count) {
      if (lines[read] == text) {
        removal.rows.push_back(rowOf[read]);
        removal.fileNames.push_back(read < table.size() ? table[read].fileName : std::string());
        ++read;
        // The entry that moved up into the freed place.
        if (read < count) keep(read++);
      } else {
        keep(read++);
      }
    }
    lines.resize(write);
    rowOf.resize(write);
  }
  for (std::size_t k = lines.size(); k < std::min(before, table.size()); ++k)
    table[k] = NewsRecord{};
  std::sort(removal.rows.begin(), removal.rows.end());
  return removal;
}

void DeleteAllNewsEntries(FileSystem& files, const std::string& newsDir,
                          std::span<NewsRecord> table, std::size_t count) {
  count = std::min(count, table.size());
  for (std::size_t k = 0; k < count; ++k) {
    DeleteArticleFile(files, newsDir, table[k].fileName);
    table[k] = NewsRecord{};
  }
}

}  // namespace pw
