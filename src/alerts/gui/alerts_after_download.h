// The price alerts in the window: after every Get ..., the rules that fire
// on the pages of its tickers are shown in one message, or, with
// --notify, sent as one desktop notification instead. User-interface
// thread only.
#pragma once

#include <string>
#include <vector>

namespace pw {

class CommandHost;

class AlertsAfterDownload {
 public:
  // window must outlive the object.
  explicit AlertsAfterDownload(CommandHost& window) : window_(window) {}

  // Checks the rules against the stored pages of tickers (the job's, as
  // the Tickerlist holds them). Without a rule file of the default name
  // nothing is said; one named by --alerts must be there. A bad rule is
  // named in a stop message; a notification that cannot be sent is
  // replaced by the message, with why.
  void OnPagesFetched(const std::vector<std::string>& tickers);

 private:
  CommandHost& window_;
};

// The message: the fired lines, then the notes on rules not checked; each
// list cut after its first kShownLines lines. Empty when both are empty.
std::string FiredAlertsText(const std::vector<std::string>& fired,
                            const std::vector<std::string>& notChecked);

}  // namespace pw
