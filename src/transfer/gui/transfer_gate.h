// TransferGate: what the download commands ("Get ...", "Get News ..." and
// "Chart") share while one of them runs. One download runs at a time:
// every download button is disabled, because the commands share the
// TransferFlags, the TickerBatch and the progress display, and Exit (also
// Esc and the close box) becomes a cancel: the running loop ends as for
// Ctrl, and the window exits once the command has finished. Every
// download goes through this one gate, so allowExit() alone is the
// window's exit guard for all of them (installed by the wiring).
#pragma once

#include <map>

namespace pw {

class CBrantorDlg;

class TransferGate {
 public:
  // REQUIRES: window outlives the gate.
  explicit TransferGate(CBrantorDlg& window) : window_(window) {}
  TransferGate(const TransferGate&) = delete;
  TransferGate& operator=(const TransferGate&) = delete;

  bool busy() const { return busy_; }
  // A download starts: every download button is disabled.
  void begin();
  // The download has ended: the buttons that were enabled at begin() are
  // enabled again (a hidden command stays disabled); then Exit runs if it
  // was asked for during the download.
  void end();
  // Exit was asked for while busy: the loop cancels, no result is shown.
  bool exitRequested() const { return exitRequested_; }
  // True when nothing runs; else Exit is remembered for the end.
  bool allowExit();

 private:
  CBrantorDlg& window_;
  bool busy_ = false;
  bool exitRequested_ = false;
  std::map<int, bool> wasEnabled_;  // button id -> enabled before begin()
};

}  // namespace pw
