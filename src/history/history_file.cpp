/*
 * Keeps the CSV history files: names them, appends to them, merges into them and opens them for
 * reading. Adding a record compares it with the last one, then either appends a line or, for an
 * older date, goes through the same merge as a bulk import. The merge reads the old lines in order
 * and copies them with the new ones into a replacement file. Both writing paths hold the file
 * opened for appending while they work, and both check the header before changing a file that has
 * content.
 */
#include "history/history_file.h"

#include <algorithm>
#include <cstring>

#include "app/workspace.h"
#include "platform/append_marker.h"
#include "platform/cp1252_text.h"
#include "platform/atomic_file_writer.h"
#include "platform/line_reader.h"

namespace pw {

namespace {

constexpr std::string_view kHeaderLine = "date,time,quote,change,change_percent,volume,source\n";
// Ties the line written here to the header text that error messages quote; the two differ only in
// the line end.
static_assert(kHeaderLine.substr(0, kHeaderLine.size() - 1) == kHistoryHeader);
constexpr std::size_t kWriteChunk = 1024 * 1024;

Status CheckHeader(ReadableFile& file) {
  char head[kHeaderLine.size()];
  std::size_t got = 0;
  if (Status s = file.readAt(0, head, sizeof head, got); !s.ok()) return s;
  // A file shorter than the header gives a shorter view, so it fails this comparison too.
  if (std::string_view(head, got) != kHeaderLine)
    return NotAHistory(file.path(),
                       std::string("its first line is not the header ") + kHistoryHeader);
  return Status::Ok();
}

// The rewrite of a merge: the file's lines as they are, with the new
// records (sorted by date) each put after the records of its date.
class MergeWriter {
 public:
  // Both arguments are kept by reference and must outlive the writer; records must already be
  // sorted by date.
  MergeWriter(std::vector<HistoryRecord>& records, std::size_t& added)
      : records_(records), added_(added) {}

  Status open(FileSystem& files, const std::string& path) {
    Status s = out_.open(files, path, AtomicFileWriter::Links::kReplace);
    // The header is queued first, so merging into an empty file gives it one.
    chunk_ = kHeaderLine;
    return s;
  }
  // The new records dated before date, then the line of record.
  Status existing(std::string_view line, const HistoryRecord& record) {
    // Only strictly earlier new records go out here; those of the same date wait until a later
    // date or the end. With old lines of the 3rd, 3rd and 5th, a new record of the 3rd is written
    // when the line of the 5th arrives.
    if (Status s = newBefore(record.date); !s.ok()) return s;
    enterGroup(record.date);
    group_.push_back(record);
    return put(line);
  }
  // The rest of the new records, and the rename.
  Status finish() {
    // A date past every four-digit year, so that all remaining new records count as earlier and
    // are written.
    if (Status s = newBefore(CalendarDate{10000, 1, 1}); !s.ok()) return s;
    // Without commit the rename does not happen, so a merge of nothing but duplicates leaves the
    // history as it was.
    if (added_ == 0) return Status::Ok();
    if (Status s = out_.write(chunk_); !s.ok()) return s;
    // A history cannot be fetched again: on the disk before it counts.
    return out_.commit(AtomicFileWriter::Sync::kToDisk);
  }

 private:
  Status newBefore(const CalendarDate& date) {
    for (; next_ < records_.size() && records_[next_].date < date; ++next_) {
      const HistoryRecord& record = records_[next_];
      enterGroup(record.date);
      // Duplicates are looked for among the old records of this date and the new ones already put
      // after them, so a record repeated within the input is also left out.
      if (std::any_of(group_.begin(), group_.end(),
                      [&](const HistoryRecord& r) { return SameRecord(r, record); }))
        continue;
      group_.push_back(record);
      ++added_;
      std::string line = RecordLine(record);
      // RecordLine ends its text with a line end and put adds one as well, so one of them has to
      // go.
      line.pop_back();
      if (Status s = put(line); !s.ok()) return s;
    }
    return Status::Ok();
  }
  void enterGroup(const CalendarDate& date) {
    // Since dates arrive in ascending order, a finished date does not come back, and one date's
    // records are all that need to be remembered.
    if (group_.empty() || group_.front().date != date) group_.clear();
  }
  Status put(std::string_view line) {
    chunk_ += line;
    chunk_ += '\n';
    // Lines collect until about a megabyte is ready; what remains below that is written by finish.
    if (chunk_.size() < kWriteChunk) return Status::Ok();
    Status s = out_.write(chunk_);
    chunk_.clear();
    return s;
  }

  std::vector<HistoryRecord>& records_;
  std::size_t& added_;
  std::size_t next_ = 0;
  std::vector<HistoryRecord> group_;  // written so far with the date being written
  AtomicFileWriter out_;
  std::string chunk_;
};

// The merge while file (the history at its path) is held.
Status MergeLocked(FileSystem& files, AppendableFile& file, std::vector<HistoryRecord> records,
                   std::size_t& added) {
  added = 0;
  // Stable, so records of one date keep the order in which the caller gave them.
  std::stable_sort(records.begin(), records.end(),
                   [](const HistoryRecord& a, const HistoryRecord& b) { return a.date < b.date; });
  std::uint64_t size = 0;
  if (Status s = file.size(size); !s.ok()) return s;
  if (size > 0) {
    if (Status s = CheckHeader(file); !s.ok()) return s;
  }
  MergeWriter writer(records, added);
  if (Status s = writer.open(files, file.path()); !s.ok()) return s;
  HistoryLines lines(file, size > 0 ? kHeaderLine.size() : 0, 2);
  std::string_view line;
  HistoryRecord record;
  CalendarDate previous{1, 1, 1};
  while (lines.next(line)) {
    if (Status s = ParseRecordLine(line, record); !s.ok())
      return NotAHistory(file.path(),
                         "line " + std::to_string(lines.lineNumber()) + ": " + s.message());
    // Equal dates are fine, but a step backwards would break the placing of new records, which
    // relies on ascending order.
    if (record.date < previous)
      return NotAHistory(file.path(), "line " + std::to_string(lines.lineNumber()) +
                                          " is dated before the line above it");
    previous = record.date;
    if (Status s = writer.existing(line, record); !s.ok()) return s;
  }
  if (lines.malformed()) return NotAHistory(file.path(), lines.status().message());
  if (!lines.status().ok()) return lines.status();
  return writer.finish();
}

}  // namespace

std::string HistoryFilePath(const std::string& historyDir, std::string_view ticker) {
  if (!IsBareFileName(ticker)) return {};
  return historyDir + TickerFileName(ticker) + ".csv";
}

std::optional<std::string> HistoryFileTicker(std::string_view fileName) {
  // The length test also turns away a file called just ".csv", which would give an empty ticker.
  if (fileName.size() <= 4 || fileName.substr(fileName.size() - 4) != ".csv") return std::nullopt;
  // The file names the ticker's Windows-1252 text in UTF-8.
  return Utf8ToCp1252(fileName.substr(0, fileName.size() - 4));
}

Status AddHistoryRecord(FileSystem& files, const std::string& path, const HistoryRecord& record,
                        AddOutcome& outcome) {
  outcome = AddOutcome::kUnchanged;
  std::unique_ptr<AppendableFile> file;
  if (Status s = files.openForAppending(path, file); !s.ok()) return s;
  std::uint64_t size = 0;
  if (Status s = file->size(size); !s.ok()) return s;
  if (size == 0) {
    // A new file, or the empty one a crash right after its making left.
    if (Status s = file->append(std::string(kHeaderLine) + RecordLine(record),
                                AppendableFile::Sync::kToDisk);
        !s.ok())
      return s;
    outcome = AddOutcome::kAdded;
    return Status::Ok();
  }
  if (Status s = CheckHeader(*file); !s.ok()) return s;
  std::optional<HistoryRecord> last;
  if (Status s = LastHistoryRecord(*file, size, last); !s.ok()) return s;
  // The date is not compared: the same time, quote and change seen again on a later day adds
  // nothing.
  if (last && SameQuote(*last, record)) return Status::Ok();
  if (last && record.date < last->date) {
    std::size_t added = 0;
    if (Status s = MergeLocked(files, *file, {record}, added); !s.ok()) return s;
    // The merge can still find the record among the older ones, in which case the outcome stays
    // kUnchanged.
    if (added > 0) outcome = AddOutcome::kAdded;
    return Status::Ok();
  }
  if (Status s = file->append(RecordLine(record), AppendableFile::Sync::kToDisk); !s.ok()) return s;
  outcome = AddOutcome::kAdded;
  return Status::Ok();
}

Status MergeHistoryRecords(FileSystem& files, const std::string& path,
                           std::vector<HistoryRecord> records, std::size_t& added) {
  added = 0;
  std::unique_ptr<AppendableFile> file;
  if (Status s = files.openForAppending(path, file); !s.ok()) return s;
  // Counted apart from added, because the merge counts records before they are committed; on a
  // failure the caller sees 0.
  std::size_t merged = 0;
  if (Status s = MergeLocked(files, *file, std::move(records), merged); !s.ok()) return s;
  added = merged;
  return Status::Ok();
}

Status HistoryFile::open(FileSystem& files, const std::string& path) {
  // The line reader refers to the file object, so it goes before file_ is replaced.
  lines_.reset();
  if (Status s = OpenPlainFile(files, path, file_); !s.ok()) return s;
  // An append in flight, or one a kill cut short: only what came before it.
  if (const std::optional<std::uint64_t> before = InterruptedAppendSize(files, path))
    file_ = LimitedReadableFile(std::move(file_), *before);
  // Asked after the limit is applied, so that a file whose very first append was interrupted
  // counts as empty if nothing came before it.
  std::uint64_t size = 0;
  if (Status s = file_->size(size); !s.ok()) return s;
  // An empty file holds no records: what a crash right after its making
  // leaves.
  if (size > 0) {
    if (Status s = CheckHeader(*file_); !s.ok()) return s;
  }
  lines_ = std::make_unique<HistoryLines>(*file_, size > 0 ? kHeaderLine.size() : size, 2);
  return Status::Ok();
}

Status LastHistoryRecord(ReadableFile& file, std::uint64_t size,
                         std::optional<HistoryRecord>& last) {
  last.reset();
  const std::uint64_t headerEnd = kHeaderLine.size();
  if (size <= headerEnd) return Status::Ok();
  // Reads at most one longest line and its LF, and does not reach into the header. With 52 header
  // bytes, a file of 152 bytes is read from 52, and one of 100000 bytes from 34463.
  const std::uint64_t start =
      size - headerEnd > kMaxHistoryLine + 1 ? size - (kMaxHistoryLine + 1) : headerEnd;
  std::string tail(static_cast<std::size_t>(size - start), '\0');
  std::size_t got = 0;
  if (Status s = file.readAt(start, tail.data(), tail.size(), got); !s.ok()) return s;
  tail.resize(got);
  if (tail.empty() || tail.back() != '\n')
    return NotAHistory(file.path(), "its last line has no line end: it was cut short or edited");
  // With the final LF gone, the search below finds the one that ends the line before.
  tail.pop_back();
  const std::size_t lf = tail.rfind('\n');
  // With no earlier LF, the line's beginning is known only if the tail starts right after the
  // header; then it is the sole record.
  if (lf == std::string::npos && start > headerEnd)
    return NotAHistory(file.path(), "its last line is far too long for a record");
  HistoryRecord record;
  const std::size_t begin = lf == std::string::npos ? 0 : lf + 1;
  if (Status s = ParseRecordLine(std::string_view(tail).substr(begin), record); !s.ok())
    return NotAHistory(file.path(), "its last line is no record: " + s.message());
  last = std::move(record);
  return Status::Ok();
}

Status LineFailure(const ReadableFile& file, std::uint64_t line, const std::string& why) {
  return Status::Error(file.path() + " line " + std::to_string(line) + ": " + why);
}

std::string NoHistoryText(const std::string& ticker, const std::string& path) {
  return "no price history of " + ticker + " yet (" + path +
         "): Get ... and pellwick get add a record whenever a stored page yields a quote";
}

Status NotAHistory(const std::string& path, const std::string& why) {
  return Status::Error(path + ": not a price history as Pellwick writes it (" + why +
                       "); the file is left as it is");
}

}  // namespace pw
