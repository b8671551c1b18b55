// The "Quotes" command (button 1023): the quotes table of the Tickerlist
// in a modal CKursDlg. User-interface thread only.
#pragma once

namespace pw {

class CommandHost;

class QuotesCommand {
 public:
  // REQUIRES: window outlives this object.
  explicit QuotesCommand(CommandHost& window) : window_(window) {}

  // The table works on its own copy of the first 100 tickers, never on
  // the shared TickerBatch, which a running download job is reading; so
  // Quotes stays usable during a download.
  void OnQuotes();

 private:
  CommandHost& window_;
};

}  // namespace pw
