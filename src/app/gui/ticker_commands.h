// The Tickerlist commands: Add Ticker, Delete Ticker and the hidden Open
// Ticker. Lines are compared byte for byte and case-sensitively; the list
// itself sorts without regard to case. User-interface thread only.
#pragma once

#include <string>

namespace pw {

class CBrantorDlg;

class TickerCommands {
 public:
  // Registers the handlers of buttons 1015, 1005 and 1003. window must
  // outlive this object.
  explicit TickerCommands(CBrantorDlg& window);

  void OnAddTicker();
  void OnDeleteTicker();
  void OnOpenTicker();

  // True when no Tickerlist line equals text (also for an empty list).
  bool IsNewTicker(const std::string& text) const;

 private:
  CBrantorDlg& window_;
};

}  // namespace pw
