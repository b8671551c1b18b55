// CBrantorDlg, the main window: template 110 with the Tickerlist, the
// Headlines list and the Newslist, the command buttons, the progress bar,
// the two-part status bar and the link button. It owns the widgets, routes
// each button to its command, and keeps the list files through a
// ListSession; the command classes of each subsystem reach it only as a
// CommandHost, and the lists through their owners (TickerList,
// HeadlineList, NewsList). The commands are tied to the buttons in
// src/main.
// User-interface thread only.
#pragma once

#include <QDialog>
#include <QIcon>
#include <QKeySequence>
#include <QMargins>
#include <array>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "app/app_state.h"
#include "app/gui/command_host.h"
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
class ListSession;
class StatusBar;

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

class CBrantorDlg : public QDialog, public CommandHost {
  Q_OBJECT

 public:
  CBrantorDlg(AppState& state, Services& services, const Settings& settings,
              QWidget* parent = nullptr);
  ~CBrantorDlg() override;

  AppState& state() override { return state_; }
  Services& services() override { return services_; }
  const Settings& settings() const override { return settings_; }
  const Workspace& workspace() const override { return state_.workspace; }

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
  void runCommand(int id) override;
  // Asked first by OnExit; returning false keeps the window open (a
  // running download, for one).
  void setExitGuard(std::function<bool()> guard);

  TickerList& tickers() override { return *tickers_; }
  HeadlineList& headlines() override { return *headlines_; }
  NewsList& news() override { return *news_; }
  bool completeListChecked() const override;
  // A command button or a list caption by its template id; null for none.
  QPushButton* button(int id) const;
  QLabel* caption(int id) const;
  bool commandEnabled(int id) const override;
  void enableCommand(int id, bool enabled) override;
  QWidget* dialogParent() override { return this; }

  // Where the client area lies inside the window, for a window that paints
  // its own frame and caption: the size of the template, every control at
  // its template place and the status bar all stay inside these margins.
  // None at first. Call it before the window is shown.
  void setClientMargins(const QMargins& margins);
  QRect clientRect() const { return rect().marginsRemoved(clientMargins_); }
  // The window menu (Restore, Move, Minimize, Close, About, Homepage,
  // History ...), opened at a global position.
  void showSystemMenu(const QPoint& globalPos);
  // A command of the window menu, below the others, and its key, which
  // works while the window is active. The window owns the item; deleting
  // it takes the command and the key away again.
  QAction* addWindowMenuCommand(const QString& text, const QKeySequence& key,
                                std::function<void()> handler);
  // True while this window holds the folder's news list (another copy was
  // not working on it at start): its Newslist is the list as it stands.
  bool holdsNewsList() const { return holdsNewsList_; }
  // Takes the news list when the copy that had it at start is done, and
  // shows it as that copy left it (nothing here changed it meanwhile; the
  // selection is kept by file). True when the window holds it now.
  bool takeNewsList();
  bool mayChangeNewsList(const std::string& command) override;
  // What the menu's Move does: the caption's moving, given by whoever puts
  // a caption on the window. Without it Move is greyed.
  void setSystemMove(std::function<void()> move);

  void setStatusText(int part, const std::string& text) override;
  std::string statusText(int part) const;

  // The operations of CommandHost. The shell tells a request's outcome
  // once its program has ended, so the window outlives the requests it
  // makes (it lives as long as the event loop runs). repaintProgress()
  // paints the two bars only: painting the whole window costs more than
  // fetching the page it reports on.
  void UpdateListCaptions(CaptionKind kind) override;
  void ResetProgress() override;
  void StepProgress(int total, int steps = 1) override;
  void ShowElapsed(ElapsedMode mode) override;
  void ShowShellError(const ShellResult& result) override;
  ShellDone shellReport() override;
  void DeselectAllTickers() override;
  void repaintProgress() override;

  // Exit (also Esc and the close box): writes both list files and ends
  // the dialog; on a write failure asks whether to stay open. A list file
  // that could not be read whole at start is left as it is.
  void OnExit() override;
  // The window menu's commands (kSys...): Close is Exit, Minimize asks
  // the desktop to minimize the window where something there can, Restore
  // shows it normal again, Move runs the caption's moving; maximize and
  // any other id are ignored.
  void OnSysCommand(int id);
  void OnLinkButton();

 public Q_SLOTS:
  void reject() override;

 protected:
  bool event(QEvent* event) override;
  void changeEvent(QEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void buildControls();
  void addProgressBar();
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

  // The hold on the news list (app/news_list_lock.h), and the notice when
  // another copy has it.
  std::string holdNewsList();

  std::unique_ptr<HeldFile> newsListHold_;
  bool holdsNewsList_ = false;
  std::unique_ptr<ListSession> lists_;  // from InitWorkspace on
  int progressCount_ = 0;               // ProgressCount
  std::int64_t transferStart_ = 0;      // TransferStartTime
};

}  // namespace pw
