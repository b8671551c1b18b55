#include "charts/gui/chart_command.h"

#include <atomic>
#include <vector>

#include "app/gui/command_host.h"
#include "platform/shell.h"
#include "transfer/gui/download_run.h"
#include "transfer/gui/session_thread.h"
#include "transfer/gui/transfer_gate.h"
#include "transfer/gui/transfer_texts.h"

namespace pw {

ChartCommand::ChartCommand(CommandHost& window, TransferGate& gate, HttpSessionFactory sessions)
    : window_(window), gate_(gate), sessions_(std::move(sessions)) {}

void ChartCommand::OnChart() {
  if (gate_.busy()) return;
  CommandHost& w = window_;
  const TickerList& tickers = w.tickers();
  MessageBoxes& messages = w.services().messages;
  const int n = static_cast<int>(tickers.selectedRows().size());
  if (n == 0) {
    messages.stop(kNoTickerSelectedText);
    return;
  }
  // Made at every run: the folder may have gone since the last one.
  if (Status s = CreateChartDir(w.services().files, w.workspace().chartDir); !s.ok()) {
    messages.stop(s.message());
    return;
  }

  DownloadRun run(w, gate_, sessions_, DownloadRun::Ctrl::kIgnored);
  if (!run.started()) return;
  std::vector<std::string> skipped;
  const std::string failure = fetchSelected(run, n, skipped);
  run.endTransfers();
  const bool exiting = run.exitRequested();
  if (!exiting) {
    if (failure.empty())
      messages.information(kChartCompletedText);
    else
      messages.stop(failure);
    if (!skipped.empty()) messages.stop(ListedText("These charts were not fetched:", skipped));
  }
  run.finish();
  if (!exiting && failure.empty()) openPages();
}

std::string ChartCommand::fetchSelected(DownloadRun& run, int selected,
                                        std::vector<std::string>& skipped) {
  const TickerList& tickers = window_.tickers();
  // The count and the selection are read at every step: the events
  // handled in between may change the Tickerlist.
  for (int i = 0; i < tickers.count(); ++i) {
    const std::string ticker = tickers.isSelected(i) ? tickers.line(i) : std::string();
    if (!ticker.empty()) {
      const ChartFetchResult r = fetch(ticker, run);
      // Exit closed the session: the window goes, so the failure it made
      // is no one's concern.
      if (run.exitRequested()) break;
      if (r.kind == ChartFetchResult::Kind::kBadTicker) {
        skipped.push_back(ticker + ": The ticker cannot be a file name.");
      } else if (!r.ok()) {
        return r.message;
      }
      run.showStep(selected);
    }
    if (run.pump()) break;
  }
  return {};
}

ChartFetchResult ChartCommand::fetch(const std::string& ticker, DownloadRun& run) {
  CommandHost& w = window_;
  const std::shared_ptr<HttpSession> session = run.sharedSession();
  FileSystem& files = w.services().files;
  const std::string chartHost = w.settings().chartHost;
  const std::string chartDir = w.workspace().chartDir;
  const std::function<void()> wake = run.waker();

  ChartFetchResult result;
  std::atomic<bool> done{false};
  SessionThread fetcher(run.transferSession(), [&] {
    result = FetchChart(*session, files, chartHost, chartDir, ticker);
    done = true;
    wake();
  });
  while (!done) {
    run.wait();
    if (run.exitRequested()) run.closeSession();
  }
  fetcher.join();
  return result;
}

void ChartCommand::openPages() {
  CommandHost& w = window_;
  const TickerList& tickers = w.tickers();
  for (int row : tickers.selectedRows()) {
    const std::string page = w.workspace().chartPage(tickers.line(row));
    // An empty line, or a ticker that cannot be a file name: no page was
    // made for it, and its skip was reported already.
    if (page.empty()) continue;
    w.services().shell.open(page, w.shellReport());
  }
}

}  // namespace pw
