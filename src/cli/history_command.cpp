#include "cli/history_command.h"

#include <map>

#include "history/history_file.h"
#include "history/history_listing.h"
#include "history/quote_table_import.h"

namespace pw {

namespace {

// The header, then every record in the range, as the file holds them.
int PrintRecords(const CommandContext& context, const std::string& ticker) {
  const HistoryArgs& args = context.line.history;
  const std::string path = HistoryFilePath(context.workspace.historyDir, ticker);
  HistoryFile history;
  if (Status s = history.open(context.files, path); !s.ok()) {
    context.report(s.isNotFound() ? NoHistoryText(ticker, path) : s.message());
    return 1;
  }
  context.out.write(std::string(kHistoryHeader) + "\n");
  HistoryLines& lines = history.lines();
  std::string_view line;
  Status failure;
  while (lines.next(line)) {
    // Read even without a range, so that what is printed is always records.
    const std::optional<CalendarDate> date = RecordLineDate(line);
    if (!date) {
      failure = NotAHistory(path, "line " + std::to_string(lines.lineNumber()) +
                                      " does not begin with a date YYYY-MM-DD");
      break;
    }
    if (args.to && *args.to < *date) break;
    if (args.from && *date < *args.from) continue;
    // A reader that has gone (head) needs no more; finishOutput tells why.
    if (!context.out.write(line).ok() || !context.out.write("\n").ok()) break;
  }
  if (failure.ok() && !lines.status().ok())
    failure = lines.malformed() ? NotAHistory(path, lines.status().message()) : lines.status();
  const int status = context.finishOutput(failure.ok() ? 0 : 1);
  if (!failure.ok()) context.report(failure.message() + "; the records before it are printed");
  return status;
}

int ListTickers(const CommandContext& context) {
  std::vector<std::string> tickers;
  if (Status s = HistoryTickers(context.files, context.workspace.historyDir, tickers); !s.ok()) {
    context.report(s.message());
    return 1;
  }
  context.out.write("ticker,first,last,records\n");
  int status = 0;
  for (const std::string& ticker : tickers) {
    HistorySummary summary;
    const std::string path = HistoryFilePath(context.workspace.historyDir, ticker);
    if (Status s = SummarizeHistory(context.files, path, summary); !s.ok()) {
      context.report(s.message());
      status = 1;
      continue;
    }
    std::string line = CsvField(ticker);
    line += ',';
    if (summary.records > 0) {
      line += IsoDateText(summary.first);
      line += ',';
      line += IsoDateText(summary.last);
    } else {
      line += ',';
    }
    line += ',';
    line += std::to_string(summary.records);
    line += '\n';
    context.out.write(line);
  }
  return context.finishOutput(status);
}

// Every file read whole before anything is merged, so that a file that
// cannot be read leaves every history as it was.
int ImportTables(const CommandContext& context) {
  std::map<std::string, std::vector<HistoryRecord>> byTicker;
  int status = 0;
  for (const std::string& name : context.line.history.importFiles) {
    const std::string path = context.givenPath(name);
    if (path.empty()) return 1;
    QuoteTableImport table;
    if (Status s = ReadQuoteTableRecords(context.files, path, table); !s.ok()) {
      context.report(s.message() + "; nothing was imported");
      return 1;
    }
    for (const std::string& skipped : table.skipped) context.report(skipped + "; not imported");
    if (!table.skipped.empty()) status = 1;
    for (TableRecord& row : table.records) byTicker[row.ticker].push_back(std::move(row.record));
  }
  const std::string& dir = context.workspace.historyDir;
  if (Status s = context.files.createDirectory(dir); !s.ok() && !byTicker.empty()) {
    context.report(s.message() + "; nothing was imported");
    return 1;
  }
  std::size_t added = 0, offered = 0;
  for (auto& [ticker, records] : byTicker) {
    std::size_t n = 0;
    offered += records.size();
    if (Status s =
            MergeHistoryRecords(context.files, HistoryFilePath(dir, ticker), std::move(records), n);
        !s.ok()) {
      context.report(s.message());
      status = 1;
    }
    added += n;
  }
  context.out.write(std::to_string(added) + (added == 1 ? " record" : " records") +
                    " added to history/ (" + std::to_string(offered - added) +
                    " were there already)\n");
  return context.finishOutput(status);
}

}  // namespace

int RunHistoryCommand(const CommandContext& context) {
  if (!context.line.history.importFiles.empty()) return ImportTables(context);
  if (context.line.tickers.empty()) return ListTickers(context);
  return PrintRecords(context, context.line.tickers.front());
}

}  // namespace pw
