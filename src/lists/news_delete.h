// The logic of Delete News and Delete All: which texts one run takes, the
// pass that removes the entries with those texts while the NewsTable
// records move up in step, and the emptying of the whole table.
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <vector>

#include "app/app_state.h"
#include "platform/file_system.h"

namespace pw {

// Entry texts one Delete News run works on at most.
inline constexpr std::size_t kNewsDeleteLimit = 100;

struct NewsCollection {
  std::vector<std::string> texts;  // the first kNewsDeleteLimit, in list order
  int surplus = 0;                 // selected entries left out, one message each
};

// selectedTexts: the texts of the selected entries in list order.
NewsCollection CollectNewsTexts(const std::vector<std::string>& selectedTexts);

struct NewsRemoval {
  std::vector<int> rows;               // removed rows, as numbered before, ascending
  std::vector<std::string> fileNames;  // file names of the removed records, in removal order
};

// For each text in order, one pass over the entries from the first: an
// entry whose text equals it byte for byte goes, and the entry that moves
// into its place is not compared in that pass. lines[k] is the text of
// entry k; lines and the records behind them are updated in step, and the
// records freed at the end are emptied. Entries past the end of table
// count as having empty records.
NewsRemoval RemoveNewsEntries(std::vector<std::string>& lines, std::span<NewsRecord> table,
                              const std::vector<std::string>& texts);

// Delete All: deletes the article files of the first count records (as
// DeleteArticleFile) and empties the records.
void DeleteAllNewsEntries(FileSystem& files, const std::string& newsDir,
                          std::span<NewsRecord> table, std::size_t count);

}  // namespace pw
