// The price history kept by the downloads: every stored quote page (or a
// user-defined source's answer) that yields a quote row adds a record to
// history/<ticker>.csv, dated by the clock. What could not be recorded is
// collected for the command to show once the download has ended; the
// download itself never stops for it.
#pragma once

#include <mutex>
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

  // The page of ticker has just been stored whole at pagePath. Safe from
  // any thread.
  void pageStored(const std::string& ticker, const std::string& pagePath);
  // The quotes table row an answer of ticker gave (empty: none). Safe from
  // any thread.
  void rowStored(const std::string& ticker, std::string_view row);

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
  mutable std::mutex mutex_;
  std::vector<std::string> problems_;
  int added_ = 0;
};

// The message after a download for the problems of a recorder.
std::string HistoryProblemsText(const std::vector<std::string>& problems);

}  // namespace pw
