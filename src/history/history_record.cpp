/*
 * Converts quotes between three forms: a fixed-width table row, a HistoryRecord and a CSV line.
 * RecordOfQuoteRow cuts a row by position and normalizes its numbers, RecordLine writes the seven
 * fields, and ParseRecordLine reads them back strictly. The comparisons at the end decide what
 * counts as a repeated quote.
 */
#include "history/history_record.h"

#include <array>

#include "history/quote_number.h"
#include "platform/ascii.h"

namespace pw {

namespace {

// Pairs a span of the row with the record field it fills, so that one loop can handle all four
// numbers.
struct NumberColumnSpan {
  const char* name;
  std::size_t first;
  std::size_t end;  // one past the last; npos for the rest of the row
  NumberColumn kind;
  std::string HistoryRecord::*field;
};

// The positions of the quotes table (quotes/quotes_table.h).
constexpr std::size_t kTimeColumn = 8;
constexpr std::size_t kTimeEnd = 16;
const std::array<NumberColumnSpan, 4> kNumberColumns = {{
    {"quote", 17, 27, NumberColumn::kPlain, &HistoryRecord::quote},
    {"change", 28, 37, NumberColumn::kPlain, &HistoryRecord::change},
    {"change in percent", 38, 46, NumberColumn::kPercent, &HistoryRecord::changePercent},
    {"volume", 47, std::string_view::npos, NumberColumn::kPlain, &HistoryRecord::volume},
}};

std::string_view Cut(std::string_view row, std::size_t first, std::size_t end) {
  // A row that ends early gives an empty cell instead of an out-of-range substr.
  if (first >= row.size()) return {};
  return row.substr(first, end == std::string_view::npos ? end : end - first);
}

std::string OneLine(std::string_view text) {
  std::string line(text);
  // Line ends become blanks because a record has to stay on one physical line, even inside quotes.
  for (char& c : line)
    if (c == '\r' || c == '\n') c = ' ';
  return line;
}

void PutField(std::string& line, std::string_view field) {
  line += CsvField(field);
}

// The next field of line from pos by RFC 4180; pos moves past its comma
// (to npos after the last field). False for a stray quote.
bool NextField(std::string_view line, std::size_t& pos, std::string& field) {
  field.clear();
  // A quoted field runs to the first quote that is not doubled. For "a,b",c the closing quote is
  // at 4, the comma at 5, and pos ends at 6.
  if (pos < line.size() && line[pos] == '"') {
    for (std::size_t i = pos + 1;; ++i) {
      if (i >= line.size()) return false;
      if (line[i] != '"') {
        field += line[i];
      } else if (i + 1 < line.size() && line[i + 1] == '"') {
        field += '"';
        ++i;
      } else {
        pos = i + 1;
        break;
      }
    }
    if (pos == line.size()) {
      pos = std::string_view::npos;
      return true;
    }
    if (line[pos] != ',') return false;
    ++pos;
    return true;
  }
  const std::size_t comma = line.find(',', pos);
  field = line.substr(pos, comma == std::string_view::npos ? comma : comma - pos);
  if (field.find('"') != std::string::npos) return false;
  // After a trailing comma pos equals the line's length, not npos, so the next call still yields
  // one empty field.
  pos = comma == std::string_view::npos ? comma : comma + 1;
  return true;
}

bool SameValue(const std::string& a, const std::string& b) {
  if (a == b) return true;
  // Different spellings of a number match when they normalize to the same text.
  return QuoteNumberText(a, NumberColumn::kPlain) == QuoteNumberText(b, NumberColumn::kPlain);
}

}  // namespace

std::string CsvField(std::string_view text) {
  // Plain text is returned unchanged; otherwise it is wrapped in quotes and inner quotes are
  // doubled, so a"b becomes "a""b".
  if (text.find_first_of(",\"\r\n") == std::string_view::npos) return std::string(text);
  std::string field = "\"";
  for (char c : text) {
    if (c == '"') field += '"';
    field += c;
  }
  return field + '"';
}

Status RecordOfQuoteRow(std::string_view row, const CalendarDate& date, std::string_view source,
                        HistoryRecord& record) {
  record = HistoryRecord{};
  record.date = date;
  // These are the gaps between columns. A quote has positions 17 to 26, so one of 11 characters
  // spills into 27 and the row is refused rather than cut wrongly. Gaps beyond the end of a short
  // row are not checked.
  for (std::size_t blank :
       {kTimeColumn - 1, kTimeEnd, std::size_t{27}, std::size_t{37}, std::size_t{46}}) {
    if (blank < row.size() && row[blank] != ' ')
      return Status::Error("a cell is too long for its column, so the columns are not in place");
  }
  record.time = OneLine(TrimAsciiBlanks(Cut(row, kTimeColumn, kTimeEnd)));
  for (const NumberColumnSpan& column : kNumberColumns) {
    const std::string_view text = TrimAsciiBlanks(Cut(row, column.first, column.end));
    std::optional<std::string> number = QuoteNumberText(text, column.kind);
    if (!number) {
      if (text.empty()) return Status::Error(std::string("the ") + column.name + " is missing");
      return Status::Error(std::string("the ") + column.name + " \"" + std::string(text) +
                           "\" is not a number");
    }
    record.*column.field = std::move(*number);
  }
  record.source = OneLine(source);
  return Status::Ok();
}

std::string QuoteRowTicker(std::string_view row) {
  std::string ticker;
  // Takes positions 0 to 6 and drops blanks anywhere among them, not just at the ends.
  for (char c : Cut(row, 0, kTimeColumn - 1))
    if (c != ' ') ticker += c;
  return ticker;
}

std::string RecordLine(const HistoryRecord& record) {
  std::string line = IsoDateText(record.date);
  line += ',';
  PutField(line, OneLine(record.time));
  // The numbers are written unquoted, so they must be free of commas, quotes and line ends.
  for (const std::string* number :
       {&record.quote, &record.change, &record.changePercent, &record.volume}) {
    line += ',';
    line += *number;
  }
  line += ',';
  PutField(line, OneLine(record.source));
  line += '\n';
  return line;
}

Status ParseRecordLine(std::string_view line, HistoryRecord& record) {
  // Written records never hold one: a line end of another program.
  if (line.find('\r') != std::string_view::npos) return Status::Error("it holds a carriage return");
  std::array<std::string, 7> fields;
  std::size_t pos = 0;
  for (std::size_t i = 0; i < fields.size(); ++i) {
    // npos means the previous field was the last, so i is the number found: "a,b" stops at i = 2.
    if (pos == std::string_view::npos)
      return Status::Error("it has " + std::to_string(i) + " fields instead of 7");
    if (!NextField(line, pos, fields[i])) return Status::Error("a quote is out of place");
  }
  if (pos != std::string_view::npos) return Status::Error("it has more than 7 fields");
  std::optional<CalendarDate> date = ParseIsoDate(fields[0]);
  if (!date) return Status::Error("the date \"" + fields[0] + "\" is not a date YYYY-MM-DD");
  static constexpr const char* kNames[] = {"quote", "change", "change_percent", "volume"};
  for (std::size_t i = 0; i < 4; ++i) {
    if (!IsStoredDecimal(fields[2 + i]))
      return Status::Error(std::string("the ") + kNames[i] + " \"" + fields[2 + i] +
                           "\" is not a decimal");
  }
  // The record is touched only after every check has passed, so a refused line leaves it
  // unchanged.
  record.date = *date;
  record.time = std::move(fields[1]);
  record.quote = std::move(fields[2]);
  record.change = std::move(fields[3]);
  record.changePercent = std::move(fields[4]);
  record.volume = std::move(fields[5]);
  record.source = std::move(fields[6]);
  return Status::Ok();
}

std::optional<CalendarDate> RecordLineDate(std::string_view line) {
  // Ten characters of date and a comma make 11; a quoted date does not fit this shape.
  if (line.size() < 11 || line[10] != ',') return std::nullopt;
  return ParseIsoDate(line.substr(0, 10));
}

bool SameQuote(const HistoryRecord& a, const HistoryRecord& b) {
  // Percentage, volume and source are left out, so a change in those alone does not make a new
  // quote.
  return a.time == b.time && SameValue(a.quote, b.quote) && SameValue(a.change, b.change);
}

bool SameRecord(const HistoryRecord& a, const HistoryRecord& b) {
  return a.date == b.date && SameQuote(a, b);
}

}  // namespace pw
