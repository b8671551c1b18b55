// A ticker's price history file, history/<ticker>.csv: finding it, adding
// a record, merging records in, and opening it for reading. A file that
// is not a history as Pellwick writes it (edited by hand, cut short) is
// never written: the status names it and says why.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "history/history_lines.h"
#include "history/history_record.h"
#include "platform/file_system.h"

namespace pw {

// historyDir (ending in the separator) + ticker + ".csv"; empty when the
// ticker cannot name a file there.
std::string HistoryFilePath(const std::string& historyDir, std::string_view ticker);

// The ticker of a history file's name ("IBM.csv" gives IBM); nothing for
// any other name.
std::optional<std::string> HistoryFileTicker(std::string_view fileName);

enum class AddOutcome {
  kAdded,
  kUnchanged,  // the last record has the same quote, change and time
};

// Adds record to the file at path (made, with its header, when missing)
// unless the last record has the same quote, change and time. Normally one
// append of the whole line, synced to disk; a record dated before the last
// one (the clock was set back) is put in its place by a rewrite instead.
// REQUIRES: the folder of path exists.
Status AddHistoryRecord(FileSystem& files, const std::string& path, const HistoryRecord& record,
                        AddOutcome& outcome);

// Merges records (any order) into the file at path, each after the records
// of its date and of earlier dates, leaving out those of which one with
// the same date, time, quote and change is there already or merged before
// it. The file is rewritten whole (beside itself, then renamed) when
// anything is added. added counts what was.
Status MergeHistoryRecords(FileSystem& files, const std::string& path,
                           std::vector<HistoryRecord> records, std::size_t& added);

// A history file open for reading, its header checked, positioned at the
// first record.
class HistoryFile {
 public:
  // NotFound when there is no file at path.
  Status open(FileSystem& files, const std::string& path);
  // The next record line, its line number in lines().
  HistoryLines& lines() { return *lines_; }
  ReadableFile& file() { return *file_; }

 private:
  std::unique_ptr<ReadableFile> file_;
  std::unique_ptr<HistoryLines> lines_;
};

// The last record of an open history file, read from its end; nothing
// when it holds none. Not ok when the last line is no record.
Status LastHistoryRecord(ReadableFile& file, std::uint64_t size,
                         std::optional<HistoryRecord>& last);

// "<path> line <n>: <why>"
Status LineFailure(const ReadableFile& file, std::uint64_t line, const std::string& why);

// What a ticker without a history file is told.
std::string NoHistoryText(const std::string& ticker, const std::string& path);

// The status of a file that is not a history as Pellwick writes it.
Status NotAHistory(const std::string& path, const std::string& why);

}  // namespace pw
