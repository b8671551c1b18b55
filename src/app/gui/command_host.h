// CommandHost: what a command of the main window reaches, and nothing
// more: the platform services and the settings, the workspace, the shared
// tables, the three lists, the progress bar and the status bar, the
// download buttons, and the window as the parent of its dialogs. The main
// window implements it; the commands are handed this instead of the
// window. User-interface thread only.
#pragma once

#include <string>

#include "app/app_state.h"
#include "app/gui/headline_list.h"
#include "app/gui/news_list.h"
#include "app/gui/ticker_list.h"
#include "app/settings.h"
#include "platform/services.h"
#include "platform/shell.h"

class QWidget;

namespace pw {

// Control ids of template 110.
enum ControlId : int {
  kIdExit = 2,
  kIdGetTickerPages = 1001,
  kIdOpenTicker = 1003,
  kIdCompleteList = 1004,
  kIdDeleteTicker = 1005,
  kIdDeleteNews = 1009,
  kIdHeadlines = 1010,
  kIdGetNews = 1011,
  kIdProgress = 1012,
  kIdViewNews = 1013,
  kIdAddTicker = 1015,
  kIdDeleteAllNews = 1016,
  kIdNewsList = 1017,
  kIdTickerCaption = 1018,
  kIdHeadlinesCaption = 1019,
  kIdNewsCaption = 1020,
  kIdPrintNews = 1021,
  kIdFilterHeadlines = 1022,
  kIdQuotes = 1023,
  kIdSelectAllNews = 1026,
  kIdSelectAllHeadlines = 1027,
  kIdPortfolio = 1028,
  kIdChart = 1029,
  kIdTickerList = 1032,
  kIdLinkButton = 1048,
  kIdStatusBar = 106,
  // A command without a button: History ... in the window menu, and a
  // double click on a Tickerlist line.
  kIdHistory = 1100,
};

// Which captions UpdateListCaptions refreshes; any other value none.
enum class CaptionKind : int {
  kTickers = 0,
  kHeadlines = 1,
  kNews = 2,
  kAll = 10,  // at start: the Newslist caption with two blanks
};

// What ShowElapsed shows in status bar part 1; any other value nothing.
enum class ElapsedMode : int {
  kStart = 0,    // "Start", and the transfer's start time is taken
  kElapsed = 1,  // the seconds since the start, "%3.1f sec."
  kIdle = 2,     // "..."
};

class CommandHost {
 public:
  virtual ~CommandHost() = default;

  virtual AppState& state() = 0;
  virtual Services& services() = 0;
  virtual const Settings& settings() const = 0;
  virtual const Workspace& workspace() const = 0;

  // The three lists with the tables behind them.
  virtual TickerList& tickers() = 0;
  virtual HeadlineList& headlines() = 0;
  virtual NewsList& news() = 0;
  // "get complete tickerlist ?"
  virtual bool completeListChecked() const = 0;

  // Status bar parts 0 (ticker) and 1 (time), Windows-1252 text.
  virtual void setStatusText(int part, const std::string& text) = 0;
  virtual void UpdateListCaptions(CaptionKind kind) = 0;
  virtual void ResetProgress() = 0;
  // steps at once leave the painting to the caller (repaintProgress): the
  // bar paints itself at every visible change, and several pages often
  // finish between two reports.
  virtual void StepProgress(int total, int steps = 1) = 0;
  virtual void ShowElapsed(ElapsedMode mode) = 0;
  // Paints the progress bar and the status bar at once, for a loop that
  // does not return to the event loop.
  virtual void repaintProgress() = 0;
  virtual void DeselectAllTickers() = 0;

  virtual void ShowShellError(const ShellResult& result) = 0;
  // A shell request's report: ShowShellError when it failed. The host
  // outlives the requests it reports on.
  virtual ShellDone shellReport() = 0;

  // Runs the handler of a button as if it were pressed.
  virtual void runCommand(int id) = 0;
  // Whether the button of id is enabled; false for none.
  virtual bool commandEnabled(int id) const = 0;
  virtual void enableCommand(int id, bool enabled) = 0;
  // Exit, as the button does.
  virtual void OnExit() = 0;
  // The parent of the commands' dialogs.
  virtual QWidget* dialogParent() = 0;
  // Whether command may change the Newslist and the articles: true while
  // the window holds the folder's news list, which it takes now should the
  // copy that had it be done. Otherwise it tells the user why command
  // cannot run, and is false.
  virtual bool mayChangeNewsList(const std::string& command) = 0;
};

}  // namespace pw
