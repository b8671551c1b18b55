/*
 * Reads a saved quotes table into history records, all dated by the file's name. A bad name, a
 * wrong header or a read error fails the whole import, while a bad row is only noted in skipped
 * and the next one is read.
 */
#include "history/quote_table_import.h"

#include "app/workspace.h"
#include "history/calendar_date.h"
#include "platform/ascii.h"
#include "platform/line_reader.h"
#include "quotes/quotes_table.h"

namespace pw {

std::string BaseName(const std::string& path) {
  const std::size_t slash = path.rfind(kPathSeparator);
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

Status ReadQuoteTableRecords(FileSystem& files, const std::string& path, QuoteTableImport& out) {
  out = QuoteTableImport{};
  const std::string name = BaseName(path);
  const std::optional<CalendarDate> date = QuoteTableNameDate(name);
  if (!date)
    return Status::Error(path + ": the name holds no date; a saved quotes table is named " +
                         "K<ddmmyyyy>.txt");
  LineReader reader;
  if (Status s = reader.open(files, path); !s.ok()) return s;
  std::string line;
  // An empty file fails here as well, since next gives no line; a read error is told apart first,
  // so that it is not reported as a wrong header.
  if (!reader.next(line) || TrimTrailingSpace(line) != kQuotesTableHeader) {
    if (!reader.status().ok()) return reader.status();
    return Status::Error(path + ": not a plain quotes table (its first line is not the header \"" +
                         kQuotesTableHeader + "\")");
  }
  QuoteTableImport read;
  for (int number = 2; reader.next(line); ++number) {
    if (line.empty()) continue;
    auto skip = [&](const std::string& why) {
      read.skipped.push_back(path + " line " + std::to_string(number) + ": " + why);
    };
    TableRecord row;
    row.ticker = QuoteRowTicker(line);
    // The ticker names the history file, so one that is not a bare file name is turned away here.
    if (!IsBareFileName(row.ticker)) {
      skip("the ticker \"" + row.ticker + "\" cannot be a file name");
      continue;
    }
    if (Status s = RecordOfQuoteRow(line, *date, name, row.record); !s.ok()) {
      skip(row.ticker + ": " + s.message());
      continue;
    }
    read.records.push_back(std::move(row));
  }
  if (!reader.status().ok()) return reader.status();
  // The rows are collected in a local until the end of the file, so a read error halfway leaves
  // out empty.
  out = std::move(read);
  return Status::Ok();
}

}  // namespace pw
