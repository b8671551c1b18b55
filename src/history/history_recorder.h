// The price history kept by the downloads: every stored quote page (or a
// user-defined source's answer) that yields a quote row adds a record to
// history/<ticker>.csv, dated by the clock. What could not be recorded is
// collected for the command to show once the download has ended; the
// download itself never stops for it.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/clock.h"
#include "platform/file_system.h"

namespace pw {

class QuoteHistoryRecorder {
 public:
  // source: the record's source, kClassicSource for the quote host's
  // pages. REQUIRES: files and clock outlive the recorder; historyDir ends
  // in the separator.
  QuoteHistoryRecorder(FileSystem& files, std::string historyDir, const Clock& clock,
                       std::string source);
  ~QuoteHistoryRecorder();
  QuoteHistoryRecorder(const QuoteHistoryRecorder&) = delete;
  QuoteHistoryRecorder& operator=(const QuoteHistoryRecorder&) = delete;

  // The page of ticker has just been stored whole at pagePath. Safe from
  // any thread.
  void pageStored(const std::string& ticker, const std::string& pagePath);
  // The quotes table row an answer of ticker gave (empty: none), its
  // record's source the recorder's, or source. Safe from any thread.
  void rowStored(const std::string& ticker, std::string_view row);
  void rowStored(const std::string& ticker, std::string_view row, std::string_view source);

  // pageStored and rowStored with the entry's name as the source, as a
  // quote job's hooks (QuoteJob::pageStored, answerStored). REQUIRES: the
  // recorder outlives the job.
  std::function<void(const std::string& ticker, const std::string& pagePath)> pageHook();
  std::function<void(const std::string& ticker, std::string_view row, const std::string& entry)>
  answerHook();

  // "<ticker>: <why>" for each record that could not be added, in the
  // order they came; read once the callers have ended.
  std::vector<std::string> problems() const;
  // Records added.
  int added() const;

 private:
  void problem(const std::string& ticker, const std::string& why);

  FileSystem& files_;
  const std::string historyDir_;
  const Clock& clock_;
  const std::string source_;
  // What the callers' threads add to, under a lock of its own.
  struct Tally;
  std::unique_ptr<Tally> tally_;
};

// The message after a download for the problems of a recorder.
std::string HistoryProblemsText(const std::vector<std::string>& problems);

}  // namespace pw
