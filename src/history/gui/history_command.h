// History ...: the price history of the selected ticker in a chart dialog,
// from the window menu or a double click on a Tickerlist line.
// User-interface thread only.
#pragma once

#include <string>

namespace pw {

class CommandHost;

class HistoryCommand {
 public:
  // REQUIRES: window outlives this object.
  explicit HistoryCommand(CommandHost& window) : window_(window) {}

  // The Tickerlist's current line when it is selected, else its first
  // selected one.
  void OnHistory();

  // The chart dialog of ticker; a ticker without a history gets a notice.
  void showHistory(const std::string& ticker);

 private:
  CommandHost& window_;
};

}  // namespace pw
