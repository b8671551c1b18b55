// The process-wide state that the commands share: the tables behind the
// three lists, the batch of a download job or quotes table, the transfer
// flags and the hand-over strings of the dialogs. One AppState lives as
// long as the main window; tests make a fresh one.
#pragma once

#include <array>
#include <atomic>
#include <mutex>
#include <string>

#include "app/workspace.h"

namespace pw {

inline constexpr int kTickerBatchSize = 100;
inline constexpr int kHeadlineCapacity = 1000;
inline constexpr int kNewsCapacity = 1000;

// Entries from 0 in Tickerlist order; every entry after the last ticker is
// empty. Readers stop at the first empty entry (or scan and skip).
using TickerBatch = std::array<std::string, kTickerBatchSize>;

struct HeadlineRecord {
  std::string url;   // article address
  std::string text;  // equals Headlines list line i
};

struct NewsRecord {
  std::string fileName;  // bare name inside NewsDir, e.g. news3.html
  std::string text;      // equals Newslist line i
};

// Between the quote download worker and the user-interface thread. The
// worker only sets flags to 1; the polling loop clears TickerStarted and
// TickerFinished after handling them.
struct TransferFlags {
  std::atomic<int> TransferDone{0};
  std::atomic<int> TransferCanceled{0};
  std::atomic<int> TickerStarted{0};
  std::atomic<int> TickerFinished{0};

  void clear() {
    TransferDone = 0;
    TransferCanceled = 0;
    TickerStarted = 0;
    TickerFinished = 0;
  }
};

// The ticker the worker is on, handed over under a lock.
class CurrentTickerSlot {
 public:
  void set(std::string ticker) {
    std::lock_guard<std::mutex> lock(mutex_);
    ticker_ = std::move(ticker);
  }
  std::string get() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return ticker_;
  }

 private:
  mutable std::mutex mutex_;
  std::string ticker_;
};

struct AppState {
  Workspace workspace;

  TickerBatch tickerBatch;
  std::array<HeadlineRecord, kHeadlineCapacity> headlineTable;
  int headlineCount = 0;  // records in use; also Headlines list lines
  // Record k stands behind Newslist line k; the list's line count is the
  // number of records in use.
  std::array<NewsRecord, kNewsCapacity> newsTable;

  std::string headlineFilter;  // "Alle" or a date key yymmdd; empty at start
  std::string messageText;     // what CMessage shows next
  std::string newTickerText;   // CAddTick's hand-over, empty between uses

  TransferFlags flags;
  CurrentTickerSlot currentTicker;
};

}  // namespace pw
