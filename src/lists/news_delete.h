// The logic of Delete News: which texts one run takes, and which entries
// the passes remove for them.
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <vector>

#include "app/records.h"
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
  std::vector<int> rows;               // the rows that go, ascending
  std::vector<std::string> fileNames;  // file names of their records, in removal order
};

// The entries Delete News removes for texts: the passes of
// RowsInRemovalOrder over lines (lines[k] the text of entry k), and the
// file names of their records. Entries past the end of table count as
// having empty records. Nothing is changed; the Newslist closes up the
// entries with their records (NewsList::removeRows).
NewsRemoval PlanNewsRemoval(const std::vector<std::string>& lines,
                            std::span<const NewsRecord> table,
                            const std::vector<std::string>& texts);

}  // namespace pw
