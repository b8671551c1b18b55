// TransferGate: what the two download commands share while one of them
// runs. Both download buttons are disabled, because the commands share the
// TransferFlags and the TickerBatch, and Exit (also Esc and the close box)
// becomes a cancel: the running loop ends as for Ctrl, and the window
// exits once the command has finished. allowExit() is the window's exit
// guard (installed by the wiring).
#pragma once

namespace pw {

class CBrantorDlg;

class TransferGate {
 public:
  // REQUIRES: window outlives the gate.
  explicit TransferGate(CBrantorDlg& window) : window_(window) {}
  TransferGate(const TransferGate&) = delete;
  TransferGate& operator=(const TransferGate&) = delete;

  bool busy() const { return busy_; }
  // A download starts: "Get ..." and "Get News ..." are disabled.
  void begin();
  // The download has ended: both buttons are enabled again; then Exit
  // runs if it was asked for during the download.
  void end();
  // Exit was asked for while busy: the loop cancels, no result is shown.
  bool exitRequested() const { return exitRequested_; }
  // True when nothing runs; else Exit is remembered for the end.
  bool allowExit();

 private:
  CBrantorDlg& window_;
  bool busy_ = false;
  bool exitRequested_ = false;
};

}  // namespace pw
