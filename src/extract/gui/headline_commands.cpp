#include "extract/gui/headline_commands.h"

#include <vector>

#include "app/gui/command_host.h"
#include "app/workspace.h"
#include "extract/gui/news_filter_dialog.h"
#include "extract/headline_scan.h"
#include "sources/sources_file.h"
#include "sources/stored_answers.h"

namespace pw {

void HeadlineCommands::OnFilterHeadlines() {
  const TickerList& tickers = window_.tickers();
  const bool completeList = window_.completeListChecked();
  if (!completeList && tickers.selectedRows().empty()) {
    window_.services().messages.stop(kNoTickerToFilterMessage);
    return;
  }

  // The sources file is read at every run, so that a mended one counts at
  // once; a wrong one reads nothing.
  SourcesLoad sources =
      LoadSources(window_.services().files, window_.settings(), window_.workspace().workDir);
  if (!sources.status.ok()) {
    window_.services().messages.stop(sources.status.message() +
                                     "\nNo headlines are read until the sources file is mended.");
    return;
  }
  sources_ = std::move(sources.sources);
  unparsed_.clear();

  AppState& state = window_.state();
  CNewsDlg dialog(state.headlineFilter, window_.services().clock, window_.dialogParent());
  if (dialog.exec() != QDialog::Accepted) return;

  window_.headlines().clear();

  std::vector<int> rows;
  if (completeList) {
    for (int i = 0; i < tickers.count(); ++i) rows.push_back(i);
  } else {
    rows = tickers.selectedRows();
  }
  for (int row : rows) {
    const std::string ticker = tickers.line(row);
    if (ticker.empty()) continue;
    if (Status s = ExtractHeadlines(ticker); !s.ok()) {
      window_.services().messages.stop(s.message() + "\nThe headlines found before it are kept.");
      // The caption is still refreshed below, so that it counts the
      // entries that stay in the list.
      break;
    }
  }
  window_.UpdateListCaptions(CaptionKind::kHeadlines);
  if (!unparsed_.empty()) {
    std::string text = "These feeds gave no headlines, or only those before a fault:";
    for (const std::string& line : unparsed_) text += "\n" + line;
    window_.services().messages.stop(text);
  }
}

Status HeadlineCommands::ExtractHeadlines(const std::string& ticker) {
  const std::string page = window_.workspace().tickerPage(ticker);
  // A name such as "../x" could only point outside the ticker folder: no
  // page of ours, skipped as silently as a ticker never fetched.
  if (page.empty()) return Status::Ok();

  HeadlineList& headlines = window_.headlines();
  // Each entry is listed as soon as it is found, so that what a page gave
  // before it failed stays. The records it replaces give their room to the
  // next entries.
  auto add = [&](HeadlineEntry& entry) { headlines.appendSwapping(entry.url, entry.text); };
  const FeedScanResult result = ScanTickerHeadlines(
      window_.services().files, sources_, window_.workspace().tickerDir, ticker,
      window_.state().headlineFilter, window_.services().clock.now(), headlines.freeSlots(), add);
  if (!result.feed.ok()) unparsed_.push_back(result.feed.message());
  if (result.scan.tableFull()) window_.services().messages.stop(kHeadlineLimitMessage);
  if (result.scan.end == HeadlineScanEnd::kUnreadable) return result.scan.status;
  return Status::Ok();
}

}  // namespace pw
