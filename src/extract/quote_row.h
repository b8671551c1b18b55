// Quote row extraction: the cells after "More Info" on a stored quote page,
// laid out as the fixed-width row of the quotes table.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "platform/file_system.h"

namespace pw {

// Widths of the counted columns 1 to 6: ticker, time, quote, change,
// relative change, volume. Later columns are not padded.
inline constexpr std::size_t kQuoteColumnWidths[] = {7, 8, 10, 9, 8, 12};

struct QuoteRowResult {
  std::string row;       // empty when the page is missing or yields nothing
  Status status;         // a message naming the page when it cannot be read
  bool missing = false;  // there is no page file
};

// Reads the page at pagePath (read-only) and builds its row. A missing
// page gives the empty row; anything but a plain file in the page's place
// (a folder, say) is an unreadable page.
QuoteRowResult GetQuoteRow(FileSystem& files, const std::string& pagePath);

// At most this much of a page is collected: a block whose "Chart" line
// never comes (a page cut short, an endless one) ends there. A real
// block is a few kilobytes.
inline constexpr std::size_t kQuoteBlockLimit = 1024 * 1024;

// Gathers the page's lines from each "More Info" line up to the next line
// holding "Chart"; a line with both is never taken. Only these blocks are
// kept, at most kQuoteBlockLimit bytes of them.
class QuoteBlockCollector {
 public:
  void addLine(std::string_view line);
  // The limit is reached: later lines change nothing.
  bool full() const { return text_.size() >= kQuoteBlockLimit; }
  // Inside a block: the next line is taken unless it holds "Chart".
  bool collecting() const { return collecting_; }
  const std::string& text() const { return text_; }
  // Index of the first "More Info" in text(); npos when none was collected.
  std::size_t start() const { return start_; }

 private:
  std::string text_;
  std::size_t start_ = std::string::npos;
  bool collecting_ = false;
};

// Lays out the cells of collected from start + 9 (just past "More Info").
// Only lower-case "<td" and "/td" mark cells; the last two bytes are never
// looked at. start == npos gives the empty row.
std::string BuildQuoteRow(std::string_view collected, std::size_t start);

}  // namespace pw
