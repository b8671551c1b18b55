// The wiring: every command object of the main window, and the one place
// where each is tied to its button. To add a command, give its object a
// member here and its button a line in the table of Commands::Commands();
// a button of kHiddenCommands shows once it has a handler (with
// --all-commands). User-interface thread only.
#pragma once

#include <QAction>
#include <QPointer>
#include <vector>

#include "alerts/gui/alerts_after_download.h"
#include "app/gui/ticker_commands.h"
#include "archive/gui/news_search_command.h"
#include "charts/gui/chart_command.h"
#include "extract/gui/headline_commands.h"
#include "history/gui/history_command.h"
#include "lists/gui/list_commands.h"
#include "portfolio/gui/portfolio_command.h"
#include "quotes/gui/quotes_command.h"
#include "transfer/gui/transfer_commands.h"

namespace pw {

class CBrantorDlg;

class Commands {
 public:
  // Ties every command to its button and the downloads to Exit.
  // REQUIRES: window outlives the object.
  explicit Commands(CBrantorDlg& window);
  // Takes the handlers and the exit guard off the window again.
  ~Commands();
  Commands(const Commands&) = delete;
  Commands& operator=(const Commands&) = delete;

 private:
  CBrantorDlg& window_;
  HeadlineCommands headlines_;
  TickerCommands tickers_;
  ListCommands lists_;
  QuotesCommand quotes_;
  PortfolioCommand portfolio_;
  TransferCommands transfers_;
  ChartCommand charts_;         // a download: shares the gate and the sessions
  AlertsAfterDownload alerts_;  // after every Get ...
  HistoryCommand history_;      // the window menu's History ... and a double click
  NewsSearchCommand newsSearch_;
  std::vector<int> wired_;  // the ids given a handler
  // The window menu's commands, taken off again with the others.
  std::vector<QPointer<QAction>> menuCommands_;
};

}  // namespace pw
