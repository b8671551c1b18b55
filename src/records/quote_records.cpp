/*
 * Cuts a fixed-width table line into six cells and turns them into record values in the order of
 * kQuoteKeys. QuoteRecordValues splits the line with QuoteRowCells, passes the time through
 * IsoTime and hands the numeric cells on as text. The ticker, source and date come from the
 * caller, not from the line.
 */
#include "records/quote_records.h"

#include <algorithm>
#include <cstdio>

#include "extract/quote_row.h"

namespace pw {

namespace {

constexpr std::array<RecordKey, 8> kQuoteKeys = {{
    {"ticker"},
    {"time"},
    {"quote"},
    {"change"},
    {"change_percent"},
    {"volume"},
    {"source"},
    {"date", true},
}};

std::string_view Trimmed(std::string_view text) {
  const std::size_t first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(' ') + 1 - first);
}

bool IsDigits(std::string_view text) {
  return !text.empty() && text.find_first_not_of("0123456789") == std::string_view::npos;
}

// No overflow check: the callers here pass two digits at most.
int NumberOf(std::string_view digits) {
  int value = 0;
  for (char c : digits) value = value * 10 + (c - '0');
  return value;
}

}  // namespace

std::span<const RecordKey> QuoteRecordKeys() {
  return kQuoteKeys;
}

// Cells that a short line does not reach stay empty.
std::array<std::string, 6> QuoteRowCells(std::string_view line) {
  std::array<std::string, 6> cells;
  std::size_t at = 0;
  for (std::size_t k = 0; k < cells.size() && at < line.size(); ++k) {
    std::size_t end = std::min(at + kQuoteColumnWidths[k], line.size());
    // A cell longer than its column runs on to the next blank, and the later columns shift with
    // it. With a width of 6 and a cell of 9 bytes, end moves from 6 to 9 and the next cell starts
    // at 10.
    if (end < line.size() && line[end] != ' ') end = std::min(line.find(' ', end), line.size());
    cells[k] = Trimmed(line.substr(at, end - at));
    at = end + 1;
  }
  return cells;
}

// Gives "09:30" for "9:30" and "16:05:07" for "4:05:07 PM". A cell that does not parse completely,
// or is out of range, comes back unchanged, so the result is not certain to be a time.
std::string IsoTime(std::string_view cell) {
  std::string text(cell);
  std::string_view rest = cell;
  const std::size_t colon = rest.find(':');
  if (colon == std::string_view::npos || colon == 0 || colon > 2) return text;
  const std::string_view hours = rest.substr(0, colon);
  rest.remove_prefix(colon + 1);
  if (rest.size() < 2 || !IsDigits(hours) || !IsDigits(rest.substr(0, 2))) return text;
  const std::string_view minutes = rest.substr(0, 2);
  rest.remove_prefix(2);
  std::string_view seconds;
  if (rest.size() >= 3 && rest[0] == ':' && IsDigits(rest.substr(1, 2))) {
    seconds = rest.substr(1, 2);
    rest.remove_prefix(3);
  }
  rest = Trimmed(rest);
  int hour = NumberOf(hours);
  if (!rest.empty()) {
    const bool am = rest == "AM" || rest == "am";
    const bool pm = rest == "PM" || rest == "pm";
    if ((!am && !pm) || hour < 1 || hour > 12) return text;
    // The remainder turns 12 into 0 first, so 12 AM gives 0 and 12 PM gives 12.
    hour = hour % 12 + (pm ? 12 : 0);
  }
  if (hour > 23 || NumberOf(minutes) > 59 || (!seconds.empty() && NumberOf(seconds) > 59))
    return text;
  char buffer[16];
  // minutes is a view into the cell with no terminator of its own; the precision stops the copy
  // after two bytes.
  std::snprintf(buffer, sizeof buffer, "%02d:%.2s", hour, minutes.data());
  std::string iso = buffer;
  if (!seconds.empty()) iso.append(":").append(seconds);
  return iso;
}

std::array<RecordValue, 8> QuoteRecordValues(std::string_view line, std::string_view ticker,
                                             std::string_view source, std::string_view date) {
  // cells[0] is left unused: the caller's ticker is written instead, whatever the line shows.
  const std::array<std::string, 6> cells = QuoteRowCells(line);
  return {RecordValue::Text(std::string(ticker)),
          RecordValue::TextOrNull(cells[1].empty() ? std::string() : IsoTime(cells[1])),
          RecordValue::NumberOf(cells[2]),
          RecordValue::NumberOf(cells[3]),
          RecordValue::NumberOf(cells[4]),
          RecordValue::NumberOf(cells[5]),
          RecordValue::Text(std::string(source)),
          RecordValue::TextOrNull(std::string(date))};
}

}  // namespace pw
