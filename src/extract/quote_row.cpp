#include "extract/quote_row.h"

#include "extract/byte_search.h"
#include "extract/page_reader.h"

namespace pw {

namespace {

constexpr std::string_view kMoreInfoText = "More Info";
const ByteSearch kMoreInfo(kMoreInfoText);
const ByteSearch kChart("Chart");
constexpr std::size_t kNone = std::string_view::npos;

}  // namespace

void QuoteBlockCollector::addLine(std::string_view line) {
  std::size_t moreInfo = kMoreInfo.find(line);
  if (moreInfo != kNone) collecting_ = true;
  if (kChart.in(line)) collecting_ = false;
  if (!collecting_ || full()) return;
  // The first collected line begins the text, so its index is the start.
  if (start_ == kNone) start_ = moreInfo;
  text_.append(line.substr(0, kQuoteBlockLimit - text_.size()));
}

std::string BuildQuoteRow(std::string_view collected, std::size_t start) {
  std::string row;
  if (start == kNone) return row;
  bool inCell = false;
  bool inText = false;
  int column = 0;
  std::size_t cellLength = 0;  // bytes taken from the current cell
  for (std::size_t i = start + kMoreInfoText.size(); i + 2 < collected.size(); ++i) {
    const char c = collected[i];
    if (inCell) {
      if (c == '<') inText = false;
      if (inText) {
        row += c;
        ++cellLength;
      }
      if (c == '>') inText = true;
    }
    const std::string_view mark = collected.substr(i, 3);
    if (mark == "<td") inCell = true;
    if (mark == "/td") {
      // A cell ending in a tab runs on into the next one: its length
      // counts toward the next counted column's padding.
      if (row.empty() || row.back() != '\t') {
        ++column;
        if (column <= 6) {
          const std::size_t width = kQuoteColumnWidths[column - 1];
          if (cellLength < width) row.append(width - cellLength, ' ');
        }
        row += ' ';
        cellLength = 0;
      }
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
