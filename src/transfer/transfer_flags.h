// TransferFlags: what the quote download worker reports to the thread that
// watches it: the four flags, the ticker it is on (CurrentTicker) and how
// many tickers it is done with. The worker only raises flags; the watcher
// takes TickerStarted and TickerFinished after handling them and may set
// TransferCanceled and TransferDone itself. Every call is safe from any
// thread; the object is the job's and outlives its worker.
#pragma once

#include <memory>
#include <string>

namespace pw {

enum class TransferFlag { TransferDone, TransferCanceled, TickerStarted, TickerFinished };

class TransferFlags {
 public:
  TransferFlags();
  ~TransferFlags();
  TransferFlags(const TransferFlags&) = delete;
  TransferFlags& operator=(const TransferFlags&) = delete;

  void raise(TransferFlag flag);
  bool isRaised(TransferFlag flag) const;
  // Clears flag; true when it was raised.
  bool take(TransferFlag flag);
  // Every flag cleared, no ticker, nothing done: a fresh job.
  void clear();

  void setCurrentTicker(std::string ticker);
  std::string currentTicker() const;

  // One more ticker done with, stored or skipped: counted apart from
  // TickerFinished, so that no page is lost to the progress when two finish
  // between two looks.
  void countHandled();
  int handled() const;

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace pw
