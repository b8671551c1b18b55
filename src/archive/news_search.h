// A search of the stored articles, as both the window and "pellwick news
// search" run it: the index opened (or built anew when it is missing or
// damaged), brought in step with the Newslist where the caller's list is
// the one that stands, searched, and the matches narrowed to a ticker or a
// day by their entry's text ("980608: ACME - ..."). Runs on the caller's
// thread.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "app/records.h"
#include "platform/file_system.h"
#include "platform/status.h"

namespace pw {

struct NewsQuery {
  std::vector<std::string> words;  // UTF-8
  std::string ticker;              // empty for any
  std::string dayKey;              // yymmdd, empty for any
};

struct NewsSearchResult {
  Status status;         // the index could not be opened, built or read
  bool noWords = false;  // the words hold nothing to search for
  // The index was missing or damaged and was built anew; damaged tells
  // which, for a notice.
  bool rebuilt = false;
  bool damaged = false;
  std::vector<NewsRecord> matches;  // best first
};

// entries: the Newslist. listStands: entries are the list as it stands
// (the window's own, or n_list.txt while no window holds it), so the
// index is brought in step with them; otherwise they only rebuild a
// missing index. limit bounds each article as it is read.
NewsSearchResult SearchNews(FileSystem& files, const std::string& newsDir,
                            std::span<const NewsRecord> entries, bool listStands,
                            const NewsQuery& query, std::uint64_t limit);

// The ticker and the day of an entry's text "<day>: <ticker> - <title>";
// empty when the text has not that form.
std::string EntryTicker(std::string_view text);
std::string EntryDay(std::string_view text);

// A word of the command line as UTF-8: as it is when it is UTF-8, else
// taken as Windows-1252, the program's own bytes.
std::string WordAsUtf8(std::string_view word);

}  // namespace pw
