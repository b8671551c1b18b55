#include "app/gui/main_window.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QShortcut>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <set>
#include <thread>

#include "app/gui/link_button.h"
#include "app/gui/message_dialog.h"
#include "app/gui/pictures.h"
#include "app/gui/shell_failure.h"
#include "app/gui/status_bar.h"
#include "app/list_files.h"
#include "app/list_session.h"
#include "app/messages.h"
#include "app/news_list_lock.h"
#include "platform/gui/text.h"
#include "platform/gui/window_manager.h"
#include "platform/gui/window_stacking.h"
#include "platform/shell.h"

namespace pw {

namespace {

const char kInstructions[] =
    "Please select ticker in the \ntickerlist or check the box below\n 'get complete tickerlist "
    "?'\n"
    "Press the 'Get ...' button to process.";

// format must take exactly one int. The result is cut at 63 characters plus the closing NUL, far
// more than the captions need: "Tickerlist [%i]:" with 12 gives "Tickerlist [12]:".
QString Format(const char* format, int value) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, format, value);
  return QString::fromLatin1(buffer);
}

}  // namespace

// state, services and settings are kept as references and must outlive the window. layout_
// measures with DialogFont() directly, because the window's own font is set only later, in the
// body.
CBrantorDlg::CBrantorDlg(AppState& state, Services& services, const Settings& settings,
                         QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint),
      state_(state),
      services_(services),
      settings_(settings),
      layout_(this, DialogUnits(DialogFont())) {
  setWindowTitle(QStringLiteral("Pellwick"));
  setWindowIcon(ProgramIcon());
  setFont(DialogFont());
  setFixedSize(layout_.units().size(403, 309));
  buildControls();
  buildSystemMenu();
  ApplyDialogColours(this);
}

CBrantorDlg::~CBrantorDlg() = default;

QPushButton* CBrantorDlg::addButton(int id, const char* text, DialogRect rect) {
  QPushButton* b = layout_.button(id, QString::fromLatin1(text), rect);
  buttons_[id] = b;
  // The lambda holds just the id, and runCommand() looks the handler up at click time, so a
  // handler may be registered or replaced after the button exists.
  connect(b, &QPushButton::clicked, this, [this, id] { runCommand(id); });
  return b;
}

// UpdateListCaptions() uses the stored labels without a null check, so the three list captions
// must be added before it first runs.
void CBrantorDlg::addCaption(int id, const char* text, DialogRect rect) {
  captions_[id] = layout_.label(id, QString::fromLatin1(text), rect);
}

QListWidget* CBrantorDlg::addList(int id, DialogRect rect, bool horizontalBar) {
  QListWidget* list = layout_.list(id, rect);
  // In this mode a click toggles one line and leaves the other selected lines alone, without a
  // modifier key.
  list->setSelectionMode(QAbstractItemView::MultiSelection);
  list->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  list->setHorizontalScrollBarPolicy(horizontalBar ? Qt::ScrollBarAlwaysOn
                                                   : Qt::ScrollBarAlwaysOff);
  // Lets Qt measure one line and reuse its height for the rest, which holds only while all lines
  // are equally high.
  list->setUniformItemSizes(true);
  QPalette p = list->palette();
  // All three groups are set, so the list keeps its colours when the window is inactive or the
  // list disabled.
  for (QPalette::ColorGroup g : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
    p.setColor(g, QPalette::Base, QColor(255, 255, 191));
    p.setColor(g, QPalette::Text, QColor(0, 111, 255));
  }
  list->setPalette(p);
  return list;
}

void CBrantorDlg::addProgressBar() {
  progress_ = new QProgressBar(this);
  progress_->setObjectName(QStringLiteral("progress%1").arg(kIdProgress));
  progress_->setRange(0, 100);
  progress_->setValue(0);
  progress_->setTextVisible(false);
  layout_.place(progress_, {4, 245, 115, 14});
}

void CBrantorDlg::buildControls() {
  // Created in the template's order, which Qt takes as the tab order; every
  // place is the template's, in dialog units.
  addButton(kIdExit, "Exit", {131, 274, 197, 18});
  linkButton_ = new LinkButton(this);
  linkButton_->setObjectName(QStringLiteral("button%1").arg(kIdLinkButton));
  layout_.place(linkButton_, {331, 274, 65, 24});
  connect(linkButton_, &LinkButton::clicked, this, [this] { OnLinkButton(); });
  addButton(kIdGetTickerPages, "Get ...", {4, 224, 116, 13});
  addButton(kIdAddTicker, "Add Ticker", {4, 122, 59, 13});
  addButton(kIdDeleteTicker, "Delete Ticker", {63, 122, 58, 13});
  addButton(kIdQuotes, "Quotes", {4, 136, 59, 13});
  addButton(kIdPortfolio, "Portfolio", {63, 136, 58, 13});
  addButton(kIdGetNews, "Get News ...", {132, 122, 65, 13});
  addButton(kIdOpenTicker, "Open Ticker", {230, 123, 60, 13});
  addButton(kIdSelectAllHeadlines, "Select All", {331, 122, 65, 13});
  addButton(kIdViewNews, "View News", {132, 223, 65, 13});
  addButton(kIdPrintNews, "Print News", {197, 223, 65, 13});
  addButton(kIdSelectAllNews, "Select All", {331, 223, 65, 13});
  addButton(kIdDeleteNews, "Delete News", {132, 236, 65, 13});
  addButton(kIdDeleteAllNews, "Delete All", {197, 236, 65, 13});
  layout_.label(0, QString::fromLatin1(kInstructions), {1, 168, 128, 35}, Qt::AlignHCenter);
  completeList_ = layout_.checkBox(kIdCompleteList, QStringLiteral("get complete tickerlist ?"),
                                   {4, 208, 121, 10});
  headlines_ = std::make_unique<HeadlineList>(addList(kIdHeadlines, {132, 14, 264, 107}, true),
                                              state_.headlineTable, state_.headlineCount);
  addCaption(kIdHeadlinesCaption, "Headlines:", {133, 5, 88, 8});
  addProgressBar();
  addCaption(kIdTickerCaption, "Tickerlist:", {4, 5, 74, 8});
  news_ =
      std::make_unique<NewsList>(addList(kIdNewsList, {132, 150, 264, 72}, true), state_.newsTable);
  addCaption(kIdNewsCaption, "Newslist:", {132, 141, 83, 8});
  addButton(kIdFilterHeadlines, ">", {121, 15, 12, 15});
  tickers_ = std::make_unique<TickerList>(addList(kIdTickerList, {4, 14, 117, 107}, false));
  // The line stays selected, whatever its clicks toggled: History takes it.
  connect(tickers_->widget(), &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* item) {
    item->setSelected(true);
    runCommand(kIdHistory);
  });
  addButton(kIdChart, "Chart", {4, 150, 59, 13});

  // Built into the window but hidden: setCommandHandler offers them.
  for (int id : kHiddenCommands) offerCommand(id, false);

  statusBar_ = new StatusBar(this);
  statusBar_->setObjectName(QStringLiteral("status%1").arg(kIdStatusBar));
  layoutStatusBar();
}

void CBrantorDlg::layoutStatusBar() {
  // Along the bottom of the client area, so its split is the client width's.
  const QRect client = clientRect();
  const int h = layout_.units().baseHeight() + 6;
  // QRect::bottom() is the last row inside, hence the + 1. With a client area of rows 0 to 499 and
  // h = 22, the bar starts at 478 and ends on row 499.
  statusBar_->setGeometry(client.left(), client.bottom() + 1 - h, client.width(), h);
}

// Margins of 8 left, 30 top, 8 right and 8 bottom make the window 16 pixels wider and 38 higher
// and shift the controls by (8, 30). The status bar has no place in layout_, and a hidden window
// gets no resize event until it is shown, so it is laid out here explicitly.
void CBrantorDlg::setClientMargins(const QMargins& margins) {
  clientMargins_ = margins;
  layout_.setOrigin(QPoint(margins.left(), margins.top()));
  setFixedSize(layout_.units().size(403, 309).grownBy(margins));
  layoutStatusBar();
}

void CBrantorDlg::showSystemMenu(const QPoint& globalPos) {
  // popup() returns at once; the chosen entry arrives later through its triggered signal.
  systemMenu_->popup(globalPos);
}

void CBrantorDlg::setSystemMove(std::function<void()> move) {
  systemMove_ = std::move(move);
}

QAction* CBrantorDlg::addSystemCommand(const char* text, int id) {
  QAction* action = systemMenu_->addAction(QString::fromLatin1(text));
  connect(action, &QAction::triggered, this, [this, id] { OnSysCommand(id); });
  systemCommands_[id] = action;
  return action;
}

void CBrantorDlg::buildSystemMenu() {
  systemMenu_ = new QMenu(this);
  systemMenu_->setObjectName(QStringLiteral("systemMenu"));
  // The platform's part of the menu, then the program's own.
  addSystemCommand("&Restore", kSysRestore);
  addSystemCommand("&Move", kSysMove);
  addSystemCommand("Mi&nimize", kSysMinimize);
  systemMenu_->addSeparator();
  QAction* close = addSystemCommand("&Close", kSysClose);
  close->setShortcut(QKeySequence(Qt::ALT | Qt::Key_F4));
  // The window's own too, so that the key works where no window manager
  // takes it first.
  addAction(close);
  systemMenu_->setDefaultAction(close);
  systemMenu_->addSeparator();
  addSystemCommand("&About Pellwick ...", kSysAbout);
  addSystemCommand("Homepage", kSysHomepage);
  connect(systemMenu_, &QMenu::aboutToShow, this, [this] { updateSystemMenu(); });
  systemMenu_->addSeparator();
  QAction* history = systemMenu_->addAction(QStringLiteral("History ..."));
  history->setObjectName(QStringLiteral("historyAction"));
  connect(history, &QAction::triggered, this, [this] { runCommand(kIdHistory); });
  // A shortcut, so that the focused button does not take the Space.
  auto* altSpace = new QShortcut(QKeySequence(Qt::ALT | Qt::Key_Space), this);
  connect(altSpace, &QShortcut::activated, this,
          [this] { showSystemMenu(mapToGlobal(clientRect().topLeft())); });
}

void CBrantorDlg::updateSystemMenu() {
  const bool minimized = isMinimized();
  systemCommands_[kSysRestore]->setEnabled(minimized);
  systemCommands_[kSysMove]->setEnabled(!minimized && systemMove_);
  systemCommands_[kSysMinimize]->setEnabled(!minimized && DesktopMinimizesWindows());
}

bool CBrantorDlg::InitWorkspace() {
  // Without a WorkDir every data path would be taken from "/": nothing is
  // made or read, and the program does not start.
  std::string workDir;
  if (Status s = services_.files.currentDirectory(workDir); !s.ok()) {
    services_.messages.stop("Pellwick cannot start: the current folder cannot be read (" +
                            s.message() +
                            ").\nStart it from a folder that exists; Pellwick keeps its data "
                            "there.");
    return false;
  }
  const QPixmap normal = QPixmap::fromImage(PictureImage(kLinkNormalPicture));
  linkButton_->setPictures(normal, QPixmap::fromImage(PictureImage(kLinkPressedPicture)),
                           QPixmap::fromImage(PictureImage(kLinkFocusedPicture)), normal);
  completeList_->setChecked(true);

  std::string notice;
  state_.workspace = MakeWorkspace(workDir);
  if (Status s = CreateWorkspaceDirs(services_.files, state_.workspace); !s.ok())
    notice += s.message() + "\n";
  RemoveWorkspaceLeftovers(services_.files, state_.workspace);

  ResetProgress();

  lists_ = std::make_unique<ListSession>(services_.files, state_.workspace);
  notice += holdNewsList();
  ListStart lists = lists_->load(state_.newsTable);
  notice += lists.notice;
  tickers_->assign(std::move(lists.tickers));
  // The records are in the table already; each line shows its record.
  for (std::size_t k = 0; k < lists.newsLines.size(); ++k) news_->append(state_.newsTable[k]);

  UpdateListCaptions(CaptionKind::kAll);
  if (!notice.empty()) services_.messages.stop(notice + "Pellwick goes on.");
  return true;
}

std::string CBrantorDlg::holdNewsList() {
  // A search elsewhere holds the list for a moment only; "news get" for as
  // long as it adds to it, and another window for as long as it runs.
  constexpr int kTries = 20;
  Status error;
  for (int i = 0; i < kTries; ++i) {
    const HeldFile::Hold hold = HoldNewsList(services_.files, workspace(), newsListHold_, error);
    if (hold != HeldFile::Hold::kBusy) {
      // A list that cannot be held (a read-only folder) is the window's as before.
      holdsNewsList_ = true;
      return {};
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  lists_->leaveNewsFile();
  return std::string(
             "Another copy of Pellwick is working on the news list of this folder "
             "(pellwick news get, or a second window).\nUntil that copy is done, Get News "
             "..., Delete News and Delete All do not change the news list here, and ") +
         kNewsListFile + " is left as it is.\n";
}

bool CBrantorDlg::takeNewsList() {
  if (holdsNewsList_ || !lists_) return holdsNewsList_;
  Status error;
  if (HoldNewsList(services_.files, workspace(), newsListHold_, error) == HeldFile::Hold::kBusy)
    return false;
  holdsNewsList_ = true;
  std::set<std::string> selected;
  for (int row : news_->selectedRows()) selected.insert(news_->record(row).fileName);
  news_->clear();
  const ListStart lists = lists_->takeNewsFile(state_.newsTable);
  std::vector<int> rows;
  for (std::size_t k = 0; k < lists.newsLines.size(); ++k) {
    news_->append(state_.newsTable[k]);
    if (selected.contains(state_.newsTable[k].fileName)) rows.push_back(static_cast<int>(k));
  }
  news_->selectOnly(rows);
  UpdateListCaptions(CaptionKind::kNews);
  if (!lists.notice.empty()) services_.messages.stop(lists.notice + "Pellwick goes on.");
  return true;
}

bool CBrantorDlg::mayChangeNewsList(const std::string& command) {
  if (takeNewsList()) return true;
  services_.messages.stop(
      "Another copy of Pellwick is working on the news list of this folder (pellwick news get, "
      "or a second window), so " +
      command + " cannot change it now.\nTry again when that copy is done.");
  return false;
}

QAction* CBrantorDlg::addWindowMenuCommand(const QString& text, const QKeySequence& key,
                                           std::function<void()> handler) {
  QAction* action = systemMenu_->addAction(text);
  action->setShortcut(key);
  // The key works while the window has the focus, the menu closed or not.
  action->setShortcutContext(Qt::WindowShortcut);
  addAction(action);
  connect(action, &QAction::triggered, this, [handler = std::move(handler)] { handler(); });
  return action;
}

void CBrantorDlg::setCommandHandler(int id, std::function<void()> handler) {
  // Taken before the move, since a moved-from std::function may or may not still be callable. An
  // empty handler withdraws the command and hides its button if it is one of kHiddenCommands.
  const bool handled = static_cast<bool>(handler);
  handlers_[id] = std::move(handler);
  // A hidden command shows only with --all-commands and only while it has
  // a handler, so a button never does nothing when pressed.
  if (std::find(kHiddenCommands.begin(), kHiddenCommands.end(), id) != kHiddenCommands.end())
    offerCommand(id, handled && settings_.allCommands);
}

// id must belong to a button made by addButton(): operator[] would insert a null pointer for an
// unknown one.
void CBrantorDlg::offerCommand(int id, bool offered) {
  buttons_[id]->setVisible(offered);
  buttons_[id]->setEnabled(offered);
}

void CBrantorDlg::runCommand(int id) {
  // Exit is dealt with before the lookup, so a handler registered for kIdExit has no effect.
  if (id == kIdExit) {
    OnExit();
    return;
  }
  auto it = handlers_.find(id);
  // An entry can hold an empty function, and calling that would throw, hence the second test.
  // Visibility is not checked: a registered handler runs even while its button is hidden.
  if (it != handlers_.end() && it->second) it->second();
}

void CBrantorDlg::setExitGuard(std::function<bool()> guard) {
  exitGuard_ = std::move(guard);
}

QPushButton* CBrantorDlg::button(int id) const {
  // find() rather than operator[], so that asking for an unknown id does not add an entry.
  auto it = buttons_.find(id);
  return it == buttons_.end() ? nullptr : it->second;
}

bool CBrantorDlg::commandEnabled(int id) const {
  const QPushButton* b = button(id);
  return b && b->isEnabled();
}

void CBrantorDlg::enableCommand(int id, bool enabled) {
  if (QPushButton* b = button(id)) b->setEnabled(enabled);
}

bool CBrantorDlg::completeListChecked() const {
  return completeList_->isChecked();
}

QLabel* CBrantorDlg::caption(int id) const {
  auto it = captions_.find(id);
  return it == captions_.end() ? nullptr : it->second;
}

void CBrantorDlg::setStatusText(int part, const std::string& text) {
  statusBar_->setPartText(part, ToQString(text));
}

std::string CBrantorDlg::statusText(int part) const {
  return FromQString(statusBar_->partText(part));
}

// The counts are read at the moment of the call, so a command has to change its list first and
// refresh the caption afterwards.
void CBrantorDlg::UpdateListCaptions(CaptionKind kind) {
  if (kind == CaptionKind::kTickers || kind == CaptionKind::kAll)
    captions_[kIdTickerCaption]->setText(Format("Tickerlist [%i]:   ", tickers_->count()));
  if (kind == CaptionKind::kHeadlines || kind == CaptionKind::kAll)
    captions_[kIdHeadlinesCaption]->setText(Format("Headlines [%i]:    ", headlines_->count()));
  if (kind == CaptionKind::kNews)
    captions_[kIdNewsCaption]->setText(Format("Newslist [%i]:    ", news_->count()));
  if (kind == CaptionKind::kAll)
    captions_[kIdNewsCaption]->setText(Format("Newslist  [%i]:    ", news_->count()));
}

// Bar and counter go back together. Were the counter left at 5, the first step of a new job of 10
// would show 60 instead of 10.
void CBrantorDlg::ResetProgress() {
  progress_->setValue(0);
  progressCount_ = 0;
}

void CBrantorDlg::StepProgress(int total, int steps) {
  // Several steps are painted once, by the caller: the bar paints itself
  // at every visible change, and each step still passes its value.
  const bool batch = steps > 1 && progress_->updatesEnabled();
  if (batch) progress_->setUpdatesEnabled(false);
  for (int k = 0; k < steps; ++k) {
    ++progressCount_;
    // Multiplying first keeps the integer division useful: with a total of 3 the steps show 33, 66
    // and 100. A total of 0 shows 0 rather than dividing by it.
    progress_->setValue(total > 0 ? progressCount_ * 100 / total : 0);
  }
  if (batch) progress_->setUpdatesEnabled(true);
}

// kStart has to come before kElapsed, which measures from the time stored there. A start at 10000
// ms read at 12340 ms gives 2.34, shown as "2.3 sec."; kIdle leaves the stored time alone.
void CBrantorDlg::ShowElapsed(ElapsedMode mode) {
  if (mode == ElapsedMode::kStart) {
    transferStart_ = services_.clock.milliseconds();
    setStatusText(1, "Start");
  } else if (mode == ElapsedMode::kElapsed) {
    char buffer[64];
    const double seconds =
        static_cast<double>(services_.clock.milliseconds() - transferStart_) * 0.001;
    std::snprintf(buffer, sizeof buffer, "%3.1f sec.", seconds);
    setStatusText(1, buffer);
  } else if (mode == ElapsedMode::kIdle) {
    setStatusText(1, "...");
  }
}

void CBrantorDlg::ShowShellError(const ShellResult& result) {
  services_.messages.stop(ShellFailureText(result));
}

ShellDone CBrantorDlg::shellReport() {
  return [this](const ShellResult& result) {
    if (result.failed()) ShowShellError(result);
  };
}

void CBrantorDlg::DeselectAllTickers() {
  tickers_->deselectAll();
}

void CBrantorDlg::repaintProgress() {
  // repaint() draws before it returns, where update() would wait for the event loop. It does
  // nothing while a widget's updates are off, so StepProgress() must have switched them on again.
  progress_->repaint();
  statusBar_->repaint();
}

void CBrantorDlg::OnExit() {
  if (exitGuard_ && !exitGuard_()) return;
  // A window whose workspace never started has no lists to keep.
  if (!lists_) {
    QDialog::reject();
    return;
  }
  // A list that cannot be stored stays on screen; the user may still quit
  // on purpose, for instance in a folder that cannot be written.
  auto keepOpen = [this](const Status& s, const char* what) {
    return !services_.messages.question("Cannot save the " + std::string(what) + ".\n" +
                                        s.message() +
                                        "\n\nPress Cancel to keep Pellwick open with the "
                                        "lists,\nor OK to quit without saving them.");
  };
  if (Status s = lists_->saveTickers(tickers_->lines()); !s.ok()) {
    if (keepOpen(s, "ticker list")) return;
    QDialog::reject();  // OK: quit without saving either list
    return;
  }
  if (Status s = lists_->saveNews(state_.newsTable, news_->count());
      !s.ok() && keepOpen(s, "news list"))
    return;
  if (const std::string kept = lists_->keptNotice(); !kept.empty())
    services_.messages.information(kept);
  QDialog::reject();
}

// QDialog turns Esc and the close box into reject(), so they too pass the guard and save the
// lists. When OnExit() returns early, the dialog simply stays visible.
void CBrantorDlg::reject() {
  OnExit();
}

void CBrantorDlg::OnSysCommand(int id) {
  switch (id) {
    case kSysMaximize: return;  // the window has one size
    case kSysClose: OnExit(); return;
    case kSysRestore: showNormal(); return;
    case kSysMinimize:
      // With nothing on the desktop to minimize it, the window would stay
      // on the screen marked minimized, and paint nothing more.
      if (DesktopMinimizesWindows()) showMinimized();
      return;
    case kSysMove:
      if (systemMove_ && !isMinimized()) systemMove_();
      return;
    default: break;
  }
  if ((id & ~0xF) == kSysHomepage) {
    services_.shell.open(settings_.homepage, shellReport());
  } else if ((id & ~0xF) == kSysAbout) {
    // A window of its own rather than a child of this one, yet kept above it.
    CProgDlg about;
    KeepAbove(about, *this);
    about.exec();
  }
}

void CBrantorDlg::OnLinkButton() {
  services_.shell.open(settings_.linkSite, shellReport());
}

bool CBrantorDlg::event(QEvent* event) {
  // A window manager gives the activation back when a dialog over the window
  // closes; a bare X server does not, and the window, inactive, would still
  // take the keys under the pointer: Alt+Space would be a Space for the
  // focused button, Exit say.
  if (event->type() == QEvent::WindowUnblocked && isVisible() && !isMinimized() &&
      QGuiApplication::platformName() == QLatin1String("xcb") && !DesktopMinimizesWindows())
    activateWindow();
  return QDialog::event(event);
}

void CBrantorDlg::changeEvent(QEvent* event) {
  if (event->type() == QEvent::WindowStateChange && (windowState() & Qt::WindowMaximized)) {
    // Maximising is ignored: the window keeps its template size.
    setWindowState(windowState() & ~Qt::WindowMaximized);
  }
  QDialog::changeEvent(event);
}

void CBrantorDlg::contextMenuEvent(QContextMenuEvent* event) {
  // Only a click on bare window area opens the system menu. A control that ignores the event
  // passes it up to the window, and there childAt() finds the control and the base class takes
  // over.
  if (childAt(event->pos()) == nullptr) {
    showSystemMenu(event->globalPos());
    event->accept();
    return;
  }
  QDialog::contextMenuEvent(event);
}

void CBrantorDlg::resizeEvent(QResizeEvent* event) {
  QDialog::resizeEvent(event);
  // The pointer is null until the end of buildControls(), while the constructor sets the window
  // size before that.
  if (statusBar_) layoutStatusBar();
}

}  // namespace pw
