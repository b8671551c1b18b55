#include "extract/quote_row.h"

#include <array>

#include "extract/byte_search.h"
#include "extract/page_reader.h"

namespace pw {

namespace {

constexpr std::string_view kMoreInfoText = "More Info";
const ByteSearch kMoreInfo(kMoreInfoText);
const ByteSearch kChart("Chart");
constexpr std::size_t kNone = std::string_view::npos;
// A block is a few kilobytes and its row some sixty bytes: room for
// either is taken once.
constexpr std::size_t kBlockRoom = 4096;
constexpr std::size_t kRowRoom = 128;

// Whether byte can change what BuildQuoteRow does: it ends a cell's text
// ('<'), begins it ('>'), or begins a cell mark ("<td", "/td").
constexpr std::array<bool, 256> kCellBytes = [] {
  std::array<bool, 256> bytes{};
  bytes[static_cast<unsigned char>('<')] = true;
  bytes[static_cast<unsigned char>('>')] = true;
  bytes[static_cast<unsigned char>('/')] = true;
  return bytes;
}();

// What a "/td" does to the row: the cell is padded to its column's width,
// and a blank follows. A cell ending in a tab runs on into the next one:
// its length counts toward the next counted column's padding.
void EndCell(std::string& row, int& column, std::size_t& cellLength) {
  if (!row.empty() && row.back() == '\t') return;
  ++column;
  if (column <= 6) {
    const std::size_t width = kQuoteColumnWidths[column - 1];
    if (cellLength < width) row.append(width - cellLength, ' ');
  }
  row += ' ';
  cellLength = 0;
}

}  // namespace

void QuoteBlockCollector::addLine(std::string_view line) {
  std::size_t moreInfo = kMoreInfo.find(line);
  if (moreInfo != kNone) collecting_ = true;
  if (kChart.in(line)) collecting_ = false;
  if (!collecting_ || full()) return;
  // The first collected line begins the text, so its index is the start.
  if (start_ == kNone) {
    start_ = moreInfo;
    text_.reserve(kBlockRoom);
  }
  text_.append(line.substr(0, kQuoteBlockLimit - text_.size()));
}

std::string BuildQuoteRow(std::string_view collected, std::size_t start) {
  std::string row;
  if (start == kNone) return row;
  // The last two bytes are never looked at, neither alone nor as the start
  // of a mark.
  const std::size_t end = collected.size() < 2 ? 0 : collected.size() - 2;
  row.reserve(kRowRoom);
  bool inCell = false;
  bool inText = false;
  int column = 0;
  std::size_t cellLength = 0;  // bytes taken from the current cell
  for (std::size_t i = start + kMoreInfoText.size(); i < end; ++i) {
    // The bytes up to the next one that changes anything are taken, or
    // skipped, together.
    const std::size_t from = i;
    while (i < end && !kCellBytes[static_cast<unsigned char>(collected[i])]) ++i;
    if (inCell && inText) {
      row.append(collected.substr(from, i - from));
      cellLength += i - from;
    }
    if (i == end) break;
    const char c = collected[i];
    if (inCell) {
      if (c == '<') inText = false;
      if (inText) {
        row += c;
        ++cellLength;
      }
      if (c == '>') inText = true;
    }
    // A cell mark, "<td" or "/td", starts here; its last byte is at most
    // the very last one.
    const bool cellMark = collected[i + 1] == 't' && collected[i + 2] == 'd';
    if (c == '<' && cellMark) inCell = true;
    if (c == '/' && cellMark) {
      EndCell(row, column, cellLength);
      inCell = false;
    }
  }
  return row;
}

QuoteRowResult GetQuoteRow(FileSystem& files, const std::string& pagePath) {
  QuoteRowResult result;
  PageReader reader({&kMoreInfo});
  if (Status opened = reader.open(files, pagePath); !opened.ok()) {
    result.missing = opened.isNotFound();
    if (!result.missing) result.status = std::move(opened);
    return result;
  }
  QuoteBlockCollector collector;
  std::string_view line;
  // Outside a block only a "More Info" line can change anything.
  while (!collector.full() &&
         (collector.collecting() ? reader.next(line) : reader.nextHolding(1u, line)))
    collector.addLine(line);
  if (!reader.status().ok()) {
    result.status = reader.status();
    return result;
  }
  result.row = BuildQuoteRow(collector.text(), collector.start());
  return result;
}

}  // namespace pw
