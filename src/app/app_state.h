// The state the window's commands share: the tables behind the Headlines
// list and the Newslist, the batch of a download job or quotes table, and
// the hand-over strings of the dialogs. One AppState lives as long as the
// main window; tests make a fresh one. User-interface thread only; for the
// window and the wiring, not for the logic libraries, which take the
// values of app/records.h.
#pragma once

#include <string>

#include "app/records.h"
#include "app/workspace.h"

namespace pw {

struct AppState {
  Workspace workspace;

  TickerBatch tickerBatch;
  HeadlineTable headlineTable;
  int headlineCount = 0;  // records in use; also Headlines list lines
  // Record k stands behind Newslist line k; the list's line count is the
  // number of records in use.
  NewsTable newsTable;

  std::string headlineFilter;  // "Alle" or a date key yymmdd; empty at start
  std::string messageText;     // what CMessage shows next
  std::string newTickerText;   // CAddTick's hand-over, empty between uses
};

}  // namespace pw
