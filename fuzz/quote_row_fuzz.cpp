// The quote row of a stored quote page. Input: the page. The row read from
// the page file must be the one a plain reading of the rules builds from
// the same lines.
#include <string>

#include "extract/quote_row.h"
#include "fuzz_support.h"

namespace {

constexpr std::size_t kNone = std::string_view::npos;
constexpr std::size_t kWidths[] = {7, 8, 10, 9, 8, 12};

std::string ReferenceRow(std::string_view page) {
  bool collecting = false;
  std::size_t start = kNone;
  std::string text;
  for (std::string_view line : pw::fuzz::SplitLines(page)) {
    if (line.find("More Info") != kNone) collecting = true;
    if (line.find("Chart") != kNone) collecting = false;
    if (start == kNone) {
      if (!collecting) continue;
      start = line.find("More Info");
    }
    if (collecting) text.append(line);
  }
  std::string row;
  if (start == kNone) return row;
  bool inCell = false;
  bool inText = false;
  int column = 0;
  std::string cell;
  for (std::size_t i = start + 9; i + 2 < text.size(); ++i) {
    const char c = text[i];
    if (inCell) {
      if (c == '<') inText = false;
      if (inText) {
        row += c;
        cell += c;
      }
      if (c == '>') inText = true;
    }
    if (text.compare(i, 3, "<td") == 0) inCell = true;
    if (text.compare(i, 3, "/td") == 0) {
      if (!row.empty() && row.back() == '\t') {
        // merged into the next cell: not counted, cell kept
      } else {
        ++column;
        if (column <= 6) {
          std::size_t blanks = 0;
          while (cell.size() + blanks < kWidths[column - 1]) ++blanks;
          row.append(blanks, ' ');
        }
        row += ' ';
        cell.clear();
      }
      inCell = false;
    }
  }
  return row;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string page = pw::fuzz::PageFileBytes(pw::fuzz::Bytes(data, size), size);
  const std::string path = pw::fuzz::ScratchFile("page.html");
  pw::fuzz::WriteWhole(path, page);
  const pw::QuoteRowResult result = pw::GetQuoteRow(pw::fuzz::Files(), path);
  pw::fuzz::Require(result.status.ok(), "the page could not be read");
  pw::fuzz::Require(result.row == ReferenceRow(page), "another row than the rules build");
  pw::fuzz::Require(result.row.find('<') == std::string::npos, "a tag byte in the row");
  return 0;
}
