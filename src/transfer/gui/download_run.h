// DownloadRun: the frame of one run of a download command ("Get ...",
// "Get News ...", "Chart"), held for as long as the run lasts. It holds
// the TransferGate, resets the progress, opens the run's session and
// shows the elapsed time; when it goes, the status shows idle again and
// the gate is released, which runs an Exit asked for meanwhile. It is
// also the run's one pump: the window's events, the Ctrl key and Exit,
// and one wait that sleeps until something happens.
// User-interface thread only.
#pragma once

#include <functional>

#include "transfer/gui/event_wait.h"
#include "transfer/gui/transfer_gate.h"
#include "transfer/transfer_session.h"

namespace pw {

class CommandHost;

class DownloadRun {
 public:
  enum class Ctrl { kCancels, kIgnored };

  // Holds the gate, resets the progress and opens a session from
  // sessions. When the session cannot be opened the reason is shown in a
  // stop message and the gate is released again: started() is false then.
  // Otherwise the elapsed time starts, and with Ctrl::kCancels a press
  // from before the run is dropped. REQUIRES: the gate is not busy; window
  // and gate outlive the run.
  DownloadRun(CommandHost& window, TransferGate& gate, const HttpSessionFactory& sessions,
              Ctrl ctrl);
  // finish(), when not called before.
  ~DownloadRun();
  DownloadRun(const DownloadRun&) = delete;
  DownloadRun& operator=(const DownloadRun&) = delete;

  bool started() const { return started_; }
  // The run's session. REQUIRES: started().
  HttpSession& session() const { return *session_.session(); }
  const std::shared_ptr<HttpSession>& sharedSession() const { return session_.session(); }
  TransferSession& transferSession() { return session_; }
  // Ends every transfer on the session at once (also from a worker's
  // wait); closing twice is harmless.
  void closeSession() { session_.close(); }
  // The transfers are over: the session is closed and the progress reset.
  void endTransfers();
  // Status part 1 shows idle, and the gate is released. Call it where the
  // command has more to do after the run (opening pages); once.
  void finish();

  bool exitRequested() const { return gate_.exitRequested(); }
  // Exit was asked for, or (with Ctrl::kCancels) Ctrl was pressed since
  // the last look.
  bool stopRequested();
  // Handles the pending events, then as stopRequested(): the events come
  // first, so that a Ctrl tap during the last step still stops the run
  // before the next.
  bool pump();
  // Handles the pending events; when there are none, sleeps until one
  // arrives, the waker is called, or the tick is due.
  void wait() { events_.wait(); }
  // Wakes wait(). Safe from any thread while the run lives.
  std::function<void()> waker() const { return events_.waker(); }

  // One more item of total done: the progress, the elapsed time, painted.
  void showStep(int total);

 private:
  CommandHost& window_;
  TransferGate& gate_;
  TransferGate::Hold hold_;
  TransferSession session_;
  const Ctrl ctrl_;
  bool started_ = false;
  bool finished_ = false;
  EventWait events_;
};

}  // namespace pw
