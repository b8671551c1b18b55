// The ">" command: asks for the filter conditions, then fills the
// Headlines list and the HeadlineTable from the stored pages of the chosen
// tickers. User-interface thread only.
#pragma once

#include <string>

#include "platform/status.h"

namespace pw {

class CBrantorDlg;

inline constexpr char kNoTickerToFilterMessage[] = "No ticker selected to filter!";

class HeadlineCommands {
 public:
  // REQUIRES: window outlives this object.
  explicit HeadlineCommands(CBrantorDlg& window) : window_(window) {}

  // Also run by the quote download job once a transfer has completed.
  void OnFilterHeadlines();

  // Appends the entries of ticker's stored page to the Headlines list and
  // the HeadlineTable, in step. A ticker without a page, or whose name
  // cannot be a file in the ticker folder, adds nothing and is no error.
  // Fails, naming the page, when the page exists but cannot be read; the
  // entries found before stay.
  Status ExtractHeadlines(const std::string& ticker);

 private:
  CBrantorDlg& window_;
};

}  // namespace pw
