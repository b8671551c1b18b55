// TransferGate: what the download commands ("Get ...", "Get News ..." and
// "Chart") share while one of them runs. One download runs at a time:
// every download button is disabled, because the commands share the
// progress display and the session factory, and Exit (also Esc and the
// close box) becomes a cancel: the running loop ends as for Ctrl, and the
// window exits once the command has finished. Every download holds this
// one gate through its DownloadRun, so allowExit() alone is the window's
// exit guard for all of them (installed by the wiring).
// User-interface thread only.
#pragma once

#include <map>

namespace pw {

class CommandHost;

class TransferGate {
 public:
  // REQUIRES: window outlives the gate.
  explicit TransferGate(CommandHost& window) : window_(window) {}
  TransferGate(const TransferGate&) = delete;
  TransferGate& operator=(const TransferGate&) = delete;

  // A running download: every download button is disabled while it is
  // held. Releasing it (at the latest in the destructor) enables the
  // buttons that were enabled before (a hidden command stays disabled) and
  // then runs Exit if it was asked for meanwhile.
  class Hold {
   public:
    // REQUIRES: the gate is not busy.
    explicit Hold(TransferGate& gate);
    ~Hold() { release(); }
    Hold(const Hold&) = delete;
    Hold& operator=(const Hold&) = delete;
    // Releasing twice is harmless.
    void release();

   private:
    TransferGate* gate_;
  };

  bool busy() const { return busy_; }
  // Exit was asked for while busy: the loop cancels, no result is shown.
  bool exitRequested() const { return exitRequested_; }
  // True when nothing runs; else Exit is remembered for the end.
  bool allowExit();

 private:
  void close();
  void open();

  CommandHost& window_;
  bool busy_ = false;
  bool exitRequested_ = false;
  std::map<int, bool> wasEnabled_;  // button id -> enabled while not busy
};

}  // namespace pw
