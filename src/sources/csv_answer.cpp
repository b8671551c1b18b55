#include "sources/csv_answer.h"

#include <cstring>

namespace pw {

namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// The length of the line end at the front of text: LF, CR LF, or a CR
// that ends the text; 0 for none.
std::size_t LineEnd(std::string_view text) {
  if (text.starts_with('\n')) return 1;
  if (text.starts_with("\r\n")) return 2;
  return text == "\r" ? 1 : 0;
}

// Reads one record from the front of text into fields; false at the end.
// line counts the lines read, for the messages.
bool ReadRecord(std::string_view& text, std::vector<std::string>& fields, int& line,
                Status& status) {
  fields.clear();
  // Lines with nothing on them are no records.
  for (std::size_t end = LineEnd(text); end > 0; end = LineEnd(text)) {
    text.remove_prefix(end);
    ++line;
  }
  if (text.empty()) return false;
  ++line;
  for (;;) {
    std::string field;
    if (!text.empty() && text.front() == '"') {
      const int opened = line;
      text.remove_prefix(1);
      for (;;) {
        const std::size_t quote = text.find('"');
        if (quote == std::string_view::npos) {
          status = Status::Error("line " + std::to_string(opened) +
                                 ": a field in quotes that never ends");
          return false;
        }
        const std::string_view part = text.substr(0, quote);
        for (char c : part) line += c == '\n';
        field.append(part);
        text.remove_prefix(quote + 1);
        if (text.empty() || text.front() != '"') break;
        field += '"';  // a doubled quote
        text.remove_prefix(1);
      }
      if (!text.empty() && text.front() != ',' && LineEnd(text) == 0) {
        status = Status::Error("line " + std::to_string(line) +
                               ": text after the closing quote of a field");
        return false;
      }
    } else {
      std::size_t end = 0;
      while (end < text.size() && text[end] != ',' && LineEnd(text.substr(end)) == 0) ++end;
      field.assign(text.substr(0, end));
      text.remove_prefix(end);
    }
    fields.push_back(std::move(field));
    if (text.empty()) return true;
    if (text.front() == ',') {
      text.remove_prefix(1);
      continue;
    }
    text.remove_prefix(LineEnd(text));
    return true;
  }
}

}  // namespace

Status ReadCsvHead(std::string_view text, CsvHead& head) {
  head = {};
  if (text.starts_with(kByteOrderMark)) text.remove_prefix(kByteOrderMark.size());
  int line = 0;
  Status status;
  if (!ReadRecord(text, head.header, line, status)) {
    return status.ok() ? Status::Error("no header line naming the columns") : status;
  }
  if (!ReadRecord(text, head.first, line, status) && !status.ok()) return status;
  return Status::Ok();
}

AnswerValues CsvValues(const SourceEntry& entry, const CsvHead& head) {
  AnswerValues values;
  for (std::size_t f = 0; f < kQuoteFieldCount; ++f) {
    const std::optional<std::string>& column = entry.fields[f];
    if (!column) continue;
    for (std::size_t c = 0; c < head.header.size(); ++c) {
      if (head.header[c] != *column) continue;
      if (c < head.first.size()) values[f] = {AnswerValue::Kind::kText, head.first[c]};
      break;
    }
  }
  return values;
}

}  // namespace pw
