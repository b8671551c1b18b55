// The Tickerlist commands: Add Ticker, Delete Ticker and the hidden Open
// Ticker. Lines are compared byte for byte and case-sensitively; the list
// itself sorts without regard to case. User-interface thread only.
#pragma once

#include <string>

namespace pw {

class CommandHost;

class TickerCommands {
 public:
  // REQUIRES: window outlives this object.
  explicit TickerCommands(CommandHost& window) : window_(window) {}

  void OnAddTicker();
  void OnDeleteTicker();
  void OnOpenTicker();

  // True when no Tickerlist line equals text (also for an empty list).
  bool IsNewTicker(const std::string& text) const;

 private:
  CommandHost& window_;
};

}  // namespace pw
