/*
 * Lists which tickers have a history file and condenses one file into its date span and record
 * count. The summary parses only the date at the start of each line, so faults in other fields go
 * unnoticed here. The two functions are independent; summary.ticker is left to the caller.
 */
#include "history/history_listing.h"

#include <algorithm>

#include "history/history_file.h"

namespace pw {

Status SummarizeHistory(FileSystem& files, const std::string& path, HistorySummary& summary) {
  summary.records = 0;
  HistoryFile history;
  if (Status s = history.open(files, path); !s.ok()) return s;
  HistoryLines& lines = history.lines();
  std::string_view line;
  while (lines.next(line)) {
    const std::optional<CalendarDate> date = RecordLineDate(line);
    if (!date)
      return NotAHistory(path, "line " + std::to_string(lines.lineNumber()) +
                                   " does not begin with a date YYYY-MM-DD");
    // The count guards the first line, when last holds no date from this file yet; equal dates
    // pass.
    if (summary.records > 0 && *date < summary.last)
      return NotAHistory(path, "line " + std::to_string(lines.lineNumber()) +
                                   " is dated before the line above it");
    if (summary.records == 0) summary.first = *date;
    summary.last = *date;
    ++summary.records;
  }
  if (lines.malformed()) return NotAHistory(path, lines.status().message());
  return lines.status();
}

Status HistoryTickers(FileSystem& files, const std::string& historyDir,
                      std::vector<std::string>& tickers) {
  tickers.clear();
  std::vector<std::string> names;
  // A folder that does not exist simply means no histories.
  if (Status s = files.listFolder(historyDir, names); !s.ok())
    return s.isNotFound() ? Status::Ok() : s;
  for (const std::string& name : names) {
    // The kind is checked as well, so a folder named like a history is not listed.
    if (std::optional<std::string> ticker = HistoryFileTicker(name);
        ticker && files.entryKindOf(historyDir + name) == FileKind::kFile)
      tickers.push_back(std::move(*ticker));
  }
  std::sort(tickers.begin(), tickers.end());
  return Status::Ok();
}

}  // namespace pw
