// CBrantorDlg, the main window: template 110 with the Tickerlist, the
// Headlines list and the Newslist, the command buttons, the progress bar,
// the two-part status bar and the link button. It owns the widgets; the
// command classes of each subsystem reach the lists through their owners
// (TickerList, HeadlineList, NewsList) and the rest through the operations
// below. The commands are tied to the buttons in src/main.
// User-interface thread only.
#pragma once

#include <QDialog>
#include <QIcon>
#include <QMargins>
#include <array>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "app/app_state.h"
#include "app/gui/headline_list.h"
#include "app/gui/news_list.h"
#include "app/gui/ticker_list.h"
#include "app/settings.h"
#include "platform/gui/dialog_layout.h"
#include "platform/services.h"

class QAction;
class QCheckBox;
class QLabel;
class QListWidget;
class QMenu;
class QProgressBar;
class QPushButton;

namespace pw {

class LinkButton;
class StatusBar;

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
};

// The buttons the window keeps hidden and disabled unless the settings
// ask for every command.
inline constexpr std::array<int, 3> kHiddenCommands = {kIdOpenTicker, kIdPortfolio, kIdChart};

// System menu commands: the program's own, then the platform's.
inline constexpr int kSysAbout = 0x0010;
inline constexpr int kSysHomepage = 0x1000;
inline constexpr int kSysMove = 0xF010;
inline constexpr int kSysMinimize = 0xF020;
inline constexpr int kSysMaximize = 0xF030;
inline constexpr int kSysClose = 0xF060;
inline constexpr int kSysRestore = 0xF120;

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

class CBrantorDlg : public QDialog {
  Q_OBJECT

 public:
  CBrantorDlg(AppState& state, Services& services, const Settings& settings,
              QWidget* parent = nullptr);
  ~CBrantorDlg() override;

  AppState& state() { return state_; }
  Services& services() { return services_; }
  const Settings& settings() const { return settings_; }
  const Workspace& workspace() const { return state_.workspace; }

  // Workspace start: folders, list files, captions. Called by the
  // constructor's caller once the window exists (the application does it
  // before exec()). A start-up problem is shown in a stop message. False,
  // with nothing made or read, when the current folder cannot be read:
  // the window must not run then.
  bool InitWorkspace();

  // Routing: every button calls the handler registered for its id; a
  // button without one does nothing. A button of kHiddenCommands is shown
  // and enabled while it has a handler and Settings::allCommands is set,
  // else hidden and disabled.
  void setCommandHandler(int id, std::function<void()> handler);
  // Runs the handler of id as if its button were pressed.
  void runCommand(int id);
  // Asked first by OnExit; returning false keeps the window open (a
  // running download, for one).
  void setExitGuard(std::function<bool()> guard);

  // The three lists with the tables behind them.
  TickerList& tickers() { return *tickers_; }
  HeadlineList& headlines() { return *headlines_; }
  NewsList& news() { return *news_; }
  // "get complete tickerlist ?"
  bool completeListChecked() const;
  // A command button or a list caption by its template id; null for none.
  QPushButton* button(int id) const;
  QLabel* caption(int id) const;

  // Where the client area lies inside the window, for a window that paints
  // its own frame and caption: the size of the template, every control at
  // its template place and the status bar all stay inside these margins.
  // None at first. Call it before the window is shown.
  void setClientMargins(const QMargins& margins);
  QRect clientRect() const { return rect().marginsRemoved(clientMargins_); }
  // The window menu (Restore, Move, Minimize, Close, About, Homepage),
  // opened at a global position.
  void showSystemMenu(const QPoint& globalPos);
  // What the menu's Move does: the caption's moving, given by whoever puts
  // a caption on the window. Without it Move is greyed.
  void setSystemMove(std::function<void()> move);

  // Status bar parts 0 (ticker) and 1 (time), Windows-1252 text.
  void setStatusText(int part, const std::string& text);
  std::string statusText(int part) const;

  // Shared operations of the commands.
  void UpdateListCaptions(CaptionKind kind);
  void ResetProgress();
  // steps at once leave the painting to the caller (repaintProgress):
  // the bar paints itself at every visible change, and several pages often
  // finish between two reports.
  void StepProgress(int total, int steps = 1);
  void ShowElapsed(ElapsedMode mode);
  void ShowShellError(const ShellResult& result);
  // A shell request's report: ShowShellError when it failed. The shell
  // tells it once the program has ended, so the window must outlive the
  // requests it makes (it lives as long as the event loop runs).
  ShellDone shellReport();
  void DeselectAllTickers();
  // Paints what the downloads report on, the progress bar and the status
  // bar, at once. Not the whole window: painting all of it costs more than
  // fetching the page it reports on.
  void repaintProgress();

  // Exit (also Esc and the close box): writes both list files and ends
  // the dialog; on a write failure asks whether to stay open. A list file
  // that could not be read whole at start is left as it is.
  void OnExit();
  // The window menu's commands (kSys...): Close is Exit, Minimize asks
  // the desktop to minimize the window where something there can, Restore
  // shows it normal again, Move runs the caption's moving; maximize and
  // any other id are ignored.
  void OnSysCommand(int id);
  void OnLinkButton();

 public Q_SLOTS:
  void reject() override;

 protected:
  void changeEvent(QEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void buildControls();
  QPushButton* addButton(int id, const char* text, DialogRect rect);
  void addCaption(int id, const char* text, DialogRect rect);
  QListWidget* addList(int id, DialogRect rect, bool horizontalBar);
  void buildSystemMenu();
  QAction* addSystemCommand(const char* text, int id);
  void updateSystemMenu();
  void offerCommand(int id, bool offered);
  void layoutStatusBar();

  AppState& state_;
  Services& services_;
  const Settings& settings_;
  // Every control's place in dialog units, the status bar's excepted.
  DialogLayout layout_;
  QMargins clientMargins_;

  std::unique_ptr<TickerList> tickers_;
  std::unique_ptr<HeadlineList> headlines_;
  std::unique_ptr<NewsList> news_;
  QCheckBox* completeList_ = nullptr;
  QProgressBar* progress_ = nullptr;
  StatusBar* statusBar_ = nullptr;
  LinkButton* linkButton_ = nullptr;
  QMenu* systemMenu_ = nullptr;
  std::map<int, QAction*> systemCommands_;
  std::function<void()> systemMove_;
  std::map<int, QPushButton*> buttons_;
  std::map<int, QLabel*> captions_;
  std::map<int, std::function<void()>> handlers_;
  std::function<bool()> exitGuard_;

  bool keepTickerFile_ = false;     // t_list.txt was not read whole: never written
  bool keepNewsFile_ = false;       // n_list.txt likewise
  int progressCount_ = 0;           // ProgressCount
  std::int64_t transferStart_ = 0;  // TransferStartTime
};

}  // namespace pw
