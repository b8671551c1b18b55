#include "extract/gui/headline_commands.h"

#include <QCheckBox>
#include <QListWidget>
#include <vector>

#include "app/file_names.h"
#include "app/gui/main_window.h"
#include "extract/gui/news_filter_dialog.h"
#include "extract/headline_scan.h"

namespace pw {

HeadlineCommands::HeadlineCommands(CBrantorDlg& window) : window_(window) {
  window_.setCommandHandler(kIdFilterHeadlines, [this] { OnFilterHeadlines(); });
}

void HeadlineCommands::OnFilterHeadlines() {
  QListWidget* tickers = window_.tickerList();
  const bool completeList = window_.completeListBox()->isChecked();
  if (!completeList && window_.selectedRows(tickers).empty()) {
    window_.services().messages.stop(kNoTickerToFilterMessage);
    return;
  }

  AppState& state = window_.state();
  CNewsDlg dialog(state.headlineFilter, window_.services().clock, &window_);
  if (dialog.exec() != QDialog::Accepted) return;

  state.headlineCount = 0;
  window_.headlinesList()->clear();

  std::vector<int> rows;
  if (completeList) {
    for (int i = 0; i < tickers->count(); ++i) rows.push_back(i);
  } else {
    rows = window_.selectedRows(tickers);
  }
  for (int row : rows) {
    const std::string ticker = CBrantorDlg::lineText(tickers, row);
    if (ticker.empty()) continue;
    if (Status s = ExtractHeadlines(ticker); !s.ok()) {
      window_.services().messages.stop(s.message() + "\nThe headlines found before it are kept.");
      // The caption is still refreshed below, so that it counts the
      // entries that stay in the list.
      break;
    }
  }
  window_.UpdateListCaptions(kCaptionHeadlines);
}

Status HeadlineCommands::ExtractHeadlines(const std::string& ticker) {
  const std::string page = TickerPagePath(window_.workspace().tickerDir, ticker);
  // A name such as "../x" could only point outside the ticker folder: no
  // page of ours, skipped as silently as a ticker never fetched.
  if (page.empty()) return Status::Ok();

  AppState& state = window_.state();
  QListWidget* headlines = window_.headlinesList();
  // List line and table record are written together so that they stay in
  // step even when the page fails further on.
  auto add = [&](HeadlineEntry&& entry) {
    CBrantorDlg::appendLine(headlines, entry.text);
    state.headlineTable[static_cast<std::size_t>(state.headlineCount)] =
        HeadlineRecord{std::move(entry.url), std::move(entry.text)};
    ++state.headlineCount;
  };
  const HeadlineScanResult result = ScanHeadlinePage(
      window_.services().files, page, ticker, state.headlineFilter, window_.services().clock.now(),
      kHeadlineCapacity - state.headlineCount, add);
  if (result.tableFull()) window_.services().messages.stop(kHeadlineLimitMessage);
  if (result.end == HeadlineScanEnd::kUnreadable) return result.status;
  return Status::Ok();
}

}  // namespace pw
