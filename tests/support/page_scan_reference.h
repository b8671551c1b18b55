// Plain readings of the two page scans, written straight from their rules
// over a page held whole in memory, with no regard for speed: the
// references that the scans of a page file are held against by the
// property tests and the fuzz targets.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "extract/headline_scan.h"
#include "support/reference_lines.h"

namespace pw::test {

namespace reference {

inline constexpr std::size_t kNone = std::string_view::npos;

inline bool Holds(std::string_view line, std::string_view mark) {
  return line.find(mark) != kNone;
}

inline std::string DateText(std::string_view url) {
  std::size_t first = url.find_first_of("0123456789");
  if (first == kNone) return {};
  std::string date;
  for (std::size_t i = first; i < url.size() && i < first + 8; ++i)
    if (url[i] != '/' && url[i] != ',' && date.size() < 6) date += url[i];
  return date;
}

inline bool ThisOrNextYear(std::string_view date, const LocalDateTime& today) {
  char thisYear[16];
  char nextYear[16];
  std::snprintf(thisYear, sizeof thisYear, "%04i", today.year);
  std::snprintf(nextYear, sizeof nextYear, "%04i", today.year + 1);
  if (date.size() < 2) return false;
  std::string_view lead = date.substr(0, 2);
  return lead == std::string_view(thisYear + 2, 2) || lead == std::string_view(nextYear + 2, 2);
}

// One line of the stretch.
inline bool Entry(std::string_view line, std::string_view ticker, std::string_view filter,
                  const LocalDateTime& today, HeadlineEntry& entry) {
  std::size_t start = line.find("http:");
  if (start == kNone) return false;
  std::size_t end = line.find("A>");
  if (end == kNone) end = line.find("a>");
  std::string_view excerpt;
  if (end != kNone && end >= 2 && end - 2 > start) excerpt = line.substr(start, end - 2 - start);
  if (filter != "Alle" && !Holds(line, filter)) return false;
  std::string_view url = excerpt.substr(0, excerpt.find('"'));
  std::size_t gt = excerpt.find('>');
  std::string_view text = gt == kNone ? std::string_view() : excerpt.substr(gt + 1);
  if (text == ticker) return false;
  std::string date(filter);
  if (filter == "Alle") {
    date = DateText(url);
    if (!ThisOrNextYear(date, today)) date = "??????";
  }
  entry.url = std::string(url);
  entry.text = date + ": " + std::string(ticker) + " - " + std::string(text);
  return true;
}

}  // namespace reference

// The entries of page for ticker under filter, at most freeSlots of them,
// and how the scan of the page ends.
inline HeadlineScanEnd ReferenceHeadlineScan(std::string_view page, std::string_view ticker,
                                             std::string_view filter, const LocalDateTime& today,
                                             std::size_t freeSlots,
                                             std::vector<HeadlineEntry>& entries) {
  using reference::Holds;
  bool inSection = false;
  for (std::string_view line : ReferenceLines(page)) {
    if (Holds(line, "Yahoo TimeStamp")) inSection = true;
    if (Holds(line, "Copyright")) inSection = false;
    if (!inSection) continue;
    HeadlineEntry entry;
    if (!reference::Entry(line, ticker, filter, today, entry)) continue;
    if (entries.size() >= freeSlots) return HeadlineScanEnd::kTableWasFull;
    entries.push_back(std::move(entry));
    if (entries.size() >= freeSlots) return HeadlineScanEnd::kTableFilled;
  }
  return HeadlineScanEnd::kEndOfPage;
}

// The quotes table row of page, built from at most limit bytes of the
// collected text.
inline std::string ReferenceQuoteRow(std::string_view page, std::size_t limit = std::string::npos) {
  constexpr std::size_t kWidths[] = {7, 8, 10, 9, 8, 12};
  using reference::kNone;
  bool collecting = false;
  std::size_t start = kNone;
  std::string text;
  for (std::string_view line : ReferenceLines(page)) {
    if (line.find("More Info") != kNone) collecting = true;
    if (line.find("Chart") != kNone) collecting = false;
    if (start == kNone) {
      if (!collecting) continue;
      start = line.find("More Info");
    }
    if (collecting) text.append(line);
  }
  if (text.size() > limit) text.resize(limit);
  std::string row;
  if (start == kNone) return row;
  bool inCell = false;
  bool inText = false;
  std::size_t column = 0;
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

}  // namespace pw::test
