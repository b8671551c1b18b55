// "t_list.txt" and "n_list.txt": the persisted Tickerlist and Newslist.
// Lines end in CR LF; bytes are kept as they are.
#pragma once

#include <span>
#include <string>
#include <vector>

#include "app/records.h"
#include "platform/file_system.h"

namespace pw {

inline constexpr char kTickerListFile[] = "t_list.txt";
inline constexpr char kNewsListFile[] = "n_list.txt";

struct TickerListLoad {
  std::vector<std::string> tickers;  // in file order, empty lines skipped
  Status status;                     // a file that exists but cannot be read
  // False when something is there that could not be read to its end: the
  // list holds less than the file, so the file must not be written over.
  bool readWhole = true;
};

// A missing file is created empty (its failure is reported in status).
TickerListLoad LoadTickerList(FileSystem& files, const std::string& path);
// The same for a reader that leaves the folder as it is: a missing file
// is an empty list, and nothing is created.
TickerListLoad ReadTickerList(FileSystem& files, const std::string& path);

struct NewsListLoad {
  std::vector<std::string> lines;  // Newslist lines; record k behind line k
  Status status;
  bool readWhole = true;  // as for the ticker list
};

// Fills newsTable from record 0 and returns the display lines. At most
// kNewsCapacity entries; a display line without a file line keeps an empty
// file name. Records past the returned lines are left as they were.
NewsListLoad LoadNewsList(FileSystem& files, const std::string& path,
                          std::array<NewsRecord, kNewsCapacity>& newsTable);

// Every entry of the file, without the Newslist's limit, for the commands
// without a window; a missing file is an empty list and nothing is made.
struct NewsEntriesLoad {
  std::vector<NewsRecord> entries;
  Status status;
  bool readWhole = true;
};
NewsEntriesLoad ReadNewsEntries(FileSystem& files, const std::string& path);

// Both are written beside the target and renamed over it, so a failed
// write leaves the old file.
Status SaveTickerList(FileSystem& files, const std::string& path,
                      const std::vector<std::string>& tickers);
Status SaveNewsList(FileSystem& files, const std::string& path,
                    const std::array<NewsRecord, kNewsCapacity>& newsTable, int count);
Status SaveNewsEntries(FileSystem& files, const std::string& path,
                       std::span<const NewsRecord> entries);

}  // namespace pw
