/*
 * Runs the history command in one of three ways: merging saved quotes tables into the stored
 * histories, listing those histories, or printing the records of one. The listing and the printing
 * share HistoryPrinter, which chooses between CSV lines and --format records, and both stop at the
 * first failed write. A run that fails before it has any output returns 1 at once; otherwise the
 * status gathered so far goes through CommandContext::finishOutput, which gives the exit status.
 */
#include "cli/history_command.h"

#include <map>
#include <optional>

#include "history/history_file.h"
#include "history/history_listing.h"
#include "history/quote_table_import.h"
#include "records/history_records.h"

namespace pw {

namespace {

// The lines of a history as the file holds them, or with --format
// their records.
class HistoryPrinter {
 public:
  // Without --format records_ stays empty, and that is what marks plain CSV output in every method
  // below.
  HistoryPrinter(const CommandLine& line, std::span<const RecordKey> keys) {
    if (line.format) records_.emplace(*line.format, keys);
  }
  bool records() const { return records_.has_value(); }
  std::string begin(std::string_view header) const {
    return records_ ? records_->begin() : std::string(header) + "\n";
  }
  // REQUIRES: records() is true. There is no writer to call otherwise, so the callers ask first
  // and build the CSV line themselves.
  std::string record(std::span<const RecordValue> values) { return records_->record(values); }
  std::string end() const { return records_ ? records_->end() : std::string(); }

 private:
  std::optional<RecordWriter> records_;
};

// The text of one record line for printer; empty, with failure set, for a
// line that is no record.
std::string PrintedRecord(HistoryPrinter& printer, std::string_view line, const std::string& ticker,
                          Status& failure) {
  // A plain line is copied unparsed; the caller has checked no more than its date. With --format
  // every field has to parse, and a line that does not ends the printing.
  if (!printer.records()) return std::string(line) + "\n";
  HistoryRecord record;
  failure = ParseRecordLine(line, record);
  return failure.ok() ? printer.record(HistoryRecordValues(record, ticker)) : std::string();
}

// The header, then every record in the range, as the file holds them.
int PrintRecords(const CommandContext& context, const std::string& ticker) {
  const HistoryArgs& args = context.line.history;
  const std::string path = HistoryFilePath(context.workspace.historyDir, ticker);
  HistoryFile history;
  if (Status s = history.open(context.files, path); !s.ok()) {
    context.report(s.isNotFound() ? NoHistoryText(ticker, path) : s.message());
    return 1;
  }
  HistoryPrinter printer(context.line, HistoryRecordKeys());
  bool writing = context.out.write(printer.begin(kHistoryHeader)).ok();
  HistoryLines& lines = history.lines();
  std::string_view line;
  Status failure;
  // next also returns false when reading fails, so the status of lines is looked at after the
  // loop.
  while (writing && lines.next(line)) {
    // Read even without a range, so that what is printed is always records.
    const std::optional<CalendarDate> date = RecordLineDate(line);
    if (!date) {
      failure = NotAHistory(path, "line " + std::to_string(lines.lineNumber()) +
                                      " does not begin with a date YYYY-MM-DD");
      break;
    }
    // Stopping here relies on the file's records being in ascending order of date. With --from
    // 2024-01-05 --to 2024-01-10, a line of 01-04 is skipped, those of 01-05 and 01-10 are
    // printed, and one of 01-11 ends the loop. Lines after that are not read, so a bad one among
    // them goes unnoticed.
    if (args.to && *args.to < *date) break;
    if (args.from && *date < *args.from) continue;
    const std::string text = PrintedRecord(printer, line, ticker, failure);
    if (!failure.ok()) {
      failure = NotAHistory(
          path, "line " + std::to_string(lines.lineNumber()) + ": " + failure.message());
      break;
    }
    // A reader that has gone (head) needs no more; finishOutput tells why.
    writing = context.out.write(text).ok();
  }
  // Written after a bad line too, so that the records already printed form a complete document.
  if (writing) context.out.write(printer.end());
  // A bad line found in the loop keeps its own message. Otherwise a reading failure is told apart:
  // malformed content is reported as no history, anything else with the status as it came.
  if (failure.ok() && !lines.status().ok())
    failure = lines.malformed() ? NotAHistory(path, lines.status().message()) : lines.status();
  // The output is finished before the error is reported, since the message speaks of records
  // already printed.
  const int status = context.finishOutput(failure.ok() ? 0 : 1);
  if (!failure.ok()) context.report(failure.message() + "; the records before it are printed");
  return status;
}

// "ticker,first,last,records": the CSV line of summary.
std::string ListingLine(const std::string& ticker, const HistorySummary& summary) {
  std::string line = CsvField(ticker);
  line += ',';
  // A history without records keeps its two date fields, empty, so that each line has four:
  // "ABC,,,0" next to "ABC,2024-01-02,2024-03-01,42".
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
  return line;
}

int ListTickers(const CommandContext& context) {
  std::vector<std::string> tickers;
  if (Status s = HistoryTickers(context.files, context.workspace.historyDir, tickers); !s.ok()) {
    context.report(s.message());
    return 1;
  }
  HistoryPrinter printer(context.line, HistoryListingKeys());
  bool writing = context.out.write(printer.begin("ticker,first,last,records")).ok();
  int status = 0;
  for (const std::string& ticker : tickers) {
    if (!writing) break;
    HistorySummary summary;
    const std::string path = HistoryFilePath(context.workspace.historyDir, ticker);
    // A history that cannot be summarized costs only its own line: it is reported, the others are
    // still listed, and the exit status becomes 1.
    if (Status s = SummarizeHistory(context.files, path, summary); !s.ok()) {
      context.report(s.message());
      status = 1;
      continue;
    }
    writing = context.out
                  .write(printer.records() ? printer.record(HistoryListingValues(summary, ticker))
                                           : ListingLine(ticker, summary))
                  .ok();
  }
  if (writing) context.out.write(printer.end());
  return context.finishOutput(status);
}

// Every file read whole before anything is merged, so that a file that
// cannot be read leaves every history as it was.
int ImportTables(const CommandContext& context) {
  // Gathers the rows of all files by ticker, so that each history is merged once however many
  // tables name it.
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
    // Rows the reader skipped do not stop the import; they are reported and turn the status to 1,
    // while the file's other records go on.
    for (const std::string& skipped : table.skipped) context.report(skipped + "; not imported");
    if (!table.skipped.empty()) status = 1;
    for (TableRecord& row : table.records) byTicker[row.ticker].push_back(std::move(row.record));
  }
  const std::string& dir = context.workspace.historyDir;
  // A folder that cannot be made matters only when there is something to put in it; with no
  // records the run goes on to report 0 added.
  if (Status s = context.files.createDirectory(dir); !s.ok() && !byTicker.empty()) {
    context.report(s.message() + "; nothing was imported");
    return 1;
  }
  std::size_t added = 0, offered = 0;
  for (auto& [ticker, records] : byTicker) {
    std::size_t n = 0;
    // Counted before the merge, which is handed the records by std::move.
    offered += records.size();
    if (Status s =
            MergeHistoryRecords(context.files, HistoryFilePath(dir, ticker), std::move(records), n);
        !s.ok()) {
      // The remaining tickers are still merged; those merged before stay as they are.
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
  // Import comes first because it needs no ticker, and an empty ticker list would otherwise mean
  // the listing. CheckHistoryArgs refuses a second ticker, so front() is the only one.
  if (!context.line.history.importFiles.empty()) return ImportTables(context);
  if (context.line.tickers.empty()) return ListTickers(context);
  return PrintRecords(context, context.line.tickers.front());
}

}  // namespace pw
