/*
 * Turns a downloaded quote row into a dated record in the ticker's history file. A stored page is
 * first reduced to its row; both entry points and both hooks end in the three-argument rowStored,
 * which checks path and date, reads the row and passes the record to AddHistoryRecord. A step that
 * fails leaves a line in the tally and returns, so the caller is told nothing at that moment. The
 * tally is shared by the calling threads and read back through problems and added.
 */
#include "history/history_recorder.h"

#include <mutex>

#include "extract/quote_row.h"
#include "history/history_file.h"
#include "history/history_record.h"

namespace pw {

struct QuoteHistoryRecorder::Tally {
  std::mutex mutex;
  std::vector<std::string> problems;  // guarded by mutex
  int added = 0;                      // guarded by mutex
};

QuoteHistoryRecorder::QuoteHistoryRecorder(FileSystem& files, std::string historyDir,
                                           const Clock& clock, std::string source)
    : files_(files),
      historyDir_(std::move(historyDir)),
      clock_(clock),
      source_(std::move(source)),
      tally_(std::make_unique<Tally>()) {}

QuoteHistoryRecorder::~QuoteHistoryRecorder() = default;

void QuoteHistoryRecorder::pageStored(const std::string& ticker, const std::string& pagePath) {
  QuoteRowResult row = GetQuoteRow(files_, pagePath);
  if (!row.status.ok()) {
    problem(ticker, row.status.message());
    return;
  }
  rowStored(ticker, row.row);
}

void QuoteHistoryRecorder::rowStored(const std::string& ticker, std::string_view row) {
  rowStored(ticker, row, source_);
}

void QuoteHistoryRecorder::rowStored(const std::string& ticker, std::string_view row,
                                     std::string_view source) {
  if (row.empty()) return;  // an error page, say: nothing to record
  const std::string path = HistoryFilePath(historyDir_, ticker);
  if (path.empty()) {
    problem(ticker, "the ticker cannot be a file name");
    return;
  }
  const LocalDateTime now = clock_.now();
  const CalendarDate today{now.year, now.month, now.day};
  if (!IsValidDate(today)) {
    problem(ticker, "the clock's date (year " + std::to_string(now.year) +
                        ") cannot be written as YYYY-MM-DD");
    return;
  }
  // The directory and the file are touched only once the row has given a full record, so a damaged
  // row leaves the disk as it was.
  HistoryRecord record;
  if (Status s = RecordOfQuoteRow(row, today, source, record); !s.ok()) {
    problem(ticker, "no record: " + s.message());
    return;
  }
  AddOutcome outcome = AddOutcome::kUnchanged;
  Status s = files_.createDirectory(historyDir_);
  // Runs only if the directory call succeeded; a failure of either one ends in the same report
  // below.
  if (s.ok()) s = AddHistoryRecord(files_, path, record, outcome);
  if (!s.ok()) {
    problem(ticker, s.message());
    return;
  }
  // A record the file did not take as new (kUnchanged) is neither a problem nor counted. The lock
  // covers the count alone, not the file work above.
  if (outcome == AddOutcome::kAdded) {
    std::lock_guard<std::mutex> lock(tally_->mutex);
    ++tally_->added;
  }
}

std::function<void(const std::string&, const std::string&)> QuoteHistoryRecorder::pageHook() {
  return [this](const std::string& ticker, const std::string& path) { pageStored(ticker, path); };
}

std::function<void(const std::string&, std::string_view, const std::string&)>
QuoteHistoryRecorder::answerHook() {
  return [this](const std::string& ticker, std::string_view row, const std::string& entry) {
    rowStored(ticker, row, entry);
  };
}

std::vector<std::string> QuoteHistoryRecorder::problems() const {
  std::lock_guard<std::mutex> lock(tally_->mutex);
  // The copy is made under the lock, so the caller can walk it while other threads still add
  // problems.
  return tally_->problems;
}

int QuoteHistoryRecorder::added() const {
  std::lock_guard<std::mutex> lock(tally_->mutex);
  return tally_->added;
}

// Takes the tally's mutex itself. It is not recursive, so a caller must not hold it already.
void QuoteHistoryRecorder::problem(const std::string& ticker, const std::string& why) {
  std::lock_guard<std::mutex> lock(tally_->mutex);
  tally_->problems.push_back(ticker + ": " + why);
}

std::string HistoryProblemsText(const std::vector<std::string>& problems) {
  std::string text = "These quotes were not added to the price history (history/):";
  for (const std::string& p : problems) text += "\n" + p;
  return text;
}

}  // namespace pw
