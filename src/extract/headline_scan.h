// Headline extraction from one stored quote page: the lines between the
// time-stamp line and the copyright line that hold a link become entries
// of article URL and display text.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "extract/scan_kernels.h"
#include "platform/clock.h"
#include "platform/file_system.h"

namespace pw {

inline constexpr char kHeadlineLimitMessage[] = "You can only get up to 1000 headlines!";

struct HeadlineEntry {
  std::string url;   // article address
  std::string text;  // display text, the Headlines list line
};

enum class HeadlineScanEnd {
  kEndOfPage,     // read to the end
  kNoPage,        // no page file: nothing added, nothing to say
  kTableFilled,   // the entry just added took the last free slot
  kTableWasFull,  // an entry was found but no slot was free; nothing added
  kUnreadable,    // the page exists but cannot be read; see status
};

struct HeadlineScanResult {
  HeadlineScanEnd end = HeadlineScanEnd::kEndOfPage;
  int added = 0;
  Status status;  // a message naming the page when end is kUnreadable

  // Either way the caller shows kHeadlineLimitMessage.
  bool tableFull() const {
    return end == HeadlineScanEnd::kTableFilled || end == HeadlineScanEnd::kTableWasFull;
  }
};

// Receives each entry as soon as it is found, in page order. The sink may
// take the entry's strings or swap them with strings of its own: the scan
// fills whatever strings the entry holds afterwards anew for the next one,
// in the room they already have. A sink that keeps its records and swaps
// (as the Headlines table does) thus spares an allocation per entry.
using HeadlineSink = std::function<void(HeadlineEntry& entry)>;

// An entry as the parts its display text is made of, "<date>: <ticker> -
// <link>": views into the line in hand (or the scan's own room) that last
// until the sink returns. For a sink that writes the text straight to
// its output instead of into strings of its own.
struct HeadlineParts {
  std::string_view url;
  std::string_view date;
  std::string_view link;
};
using HeadlinePartsSink = std::function<void(const HeadlineParts& parts)>;

// The size of the display text of parts for ticker.
inline std::size_t HeadlineTextSize(std::string_view ticker, const HeadlineParts& parts) {
  return parts.date.size() + ticker.size() + parts.link.size() + 5;
}

// Puts that text at `at` (room for HeadlineTextSize bytes); its end. Inline:
// it is asked once a headline, and most parts are a few bytes.
inline char* PutHeadlineText(char* at, std::string_view ticker, const HeadlineParts& parts) {
  PutBytes(at, parts.date);
  at[0] = ':';
  at[1] = ' ';
  at += 2;
  PutBytes(at, ticker);
  at[0] = ' ';
  at[1] = '-';
  at[2] = ' ';
  at += 3;
  PutBytes(at, parts.link);
  return at;
}

// Scans the page at pagePath for ticker under filter ("Alle" or a date
// key). At most freeSlots entries reach sink; today decides which dates
// IsThisOrNextYear lets through. Only the current line is held in memory.
// Anything but a plain file in the page's place (a folder, say) is an
// unreadable page.
HeadlineScanResult ScanHeadlinePage(FileSystem& files, const std::string& pagePath,
                                    std::string_view ticker, std::string_view filter,
                                    const LocalDateTime& today, int freeSlots,
                                    const HeadlineSink& sink);
// The same scan, each entry given as its parts.
HeadlineScanResult ScanHeadlinePageParts(FileSystem& files, const std::string& pagePath,
                                         std::string_view ticker, std::string_view filter,
                                         const LocalDateTime& today, int freeSlots,
                                         const HeadlinePartsSink& sink);

// One line of the stretch; false when it yields no entry (entry may be
// changed then). Exposed so that the rules can be checked line by line.
bool HeadlineFromLine(std::string_view line, std::string_view ticker, std::string_view filter,
                      const LocalDateTime& today, HeadlineEntry& entry);

// Both are views into the excerpt given to SplitHeadlineLink.
struct HeadlineLink {
  std::string_view url;   // the excerpt before its first '"' (all when none)
  std::string_view text;  // the excerpt after its first '>' (empty when none)
};

HeadlineLink SplitHeadlineLink(std::string_view excerpt);

// The part of line from its first "http:" up to two bytes before the first
// "A>" (or, without one, the first "a>"); empty when there is no such end.
std::string_view HeadlineLinkExcerpt(std::string_view line);

// Up to six bytes of the eight from the URL's first digit, '/' and ','
// skipped; empty when the URL holds no digit.
std::string HeadlineDateText(std::string_view url);

// True when the first two bytes of dateText are the last two digits of
// today's year or the next.
bool IsThisOrNextYear(std::string_view dateText, const LocalDateTime& today);

}  // namespace pw
