/*
 * Builds the command objects and connects them to the window through callbacks: one for each
 * button, one for a menu entry, one for Exit and one for the end of a quote download. The
 * callbacks capture this object, so the destructor withdraws them while the members they call
 * still exist.
 */
#include "main/commands.h"

#include <QAction>
#include <functional>
#include <utility>

#include "app/gui/main_window.h"

namespace pw {

// The chart command is given the gate and sessions of transfers_, so transfers_ must stay declared
// before charts_ in the class: the order there decides which is built first.
Commands::Commands(CBrantorDlg& window)
    : window_(window),
      headlines_(window),
      tickers_(window),
      lists_(window),
      quotes_(window),
      portfolio_(window),
      transfers_(window),
      charts_(window, transfers_.gate(), transfers_.sessions()),
      alerts_(window),
      history_(window),
      newsSearch_(window) {
  const std::pair<int, std::function<void()>> buttons[] = {
      {kIdAddTicker, [this] { tickers_.OnAddTicker(); }},
      {kIdDeleteTicker, [this] { tickers_.OnDeleteTicker(); }},
      {kIdOpenTicker, [this] { tickers_.OnOpenTicker(); }},
      {kIdFilterHeadlines, [this] { headlines_.OnFilterHeadlines(); }},
      {kIdSelectAllHeadlines, [this] { lists_.OnSelectAllHeadlines(); }},
      {kIdSelectAllNews, [this] { lists_.OnSelectAllNews(); }},
      {kIdViewNews, [this] { lists_.OnViewNews(); }},
      {kIdPrintNews, [this] { lists_.OnPrintNews(); }},
      {kIdDeleteNews, [this] { lists_.OnDeleteNews(); }},
      {kIdDeleteAllNews, [this] { lists_.OnDeleteAllNews(); }},
      {kIdQuotes, [this] { quotes_.OnQuotes(); }},
      {kIdPortfolio, [this] { portfolio_.OnPortfolio(); }},
      {kIdGetTickerPages, [this] { transfers_.quoteDownload().OnGetTickerPages(); }},
      {kIdGetNews, [this] { transfers_.newsDownload().OnGetNews(); }},
      {kIdChart, [this] { charts_.OnChart(); }},
      {kIdHistory, [this] { history_.OnHistory(); }},
  };
  // Each id is noted as it is wired, so the destructor clears just these handlers and a new line
  // in the table needs no change there.
  for (const auto& [id, handler] : buttons) {
    window_.setCommandHandler(id, handler);
    wired_.push_back(id);
  }
  menuCommands_.push_back(window_.addWindowMenuCommand(QStringLiteral("&Search News ..."),
                                                       QKeySequence(Qt::CTRL | Qt::Key_F),
                                                       [this] { newsSearch_.OnSearchNews(); }));
  // While a download runs, Exit cancels it and waits for its end; every
  // download goes through the one gate.
  window_.setExitGuard([this] { return transfers_.gate().allowExit(); });
  // Hands the tickers of a finished quote download to the alerts.
  transfers_.quoteDownload().setAfterJob(
      [this](const std::vector<std::string>& tickers) { alerts_.OnPagesFetched(tickers); });
}

Commands::~Commands() {
  // A QPointer turns null when its action is destroyed elsewhere, so an action that is already
  // gone is not deleted twice.
  for (const QPointer<QAction>& action : menuCommands_) delete action.data();
  window_.setExitGuard(nullptr);
  transfers_.quoteDownload().setAfterJob(nullptr);
  for (int id : wired_) window_.setCommandHandler(id, nullptr);
}

}  // namespace pw
