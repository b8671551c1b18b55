/*
 * Opens a price history chart for the selected ticker or for one the caller names. OnHistory
 * settles on a row and hands its trimmed text to showHistory, which derives the file path. An
 * unusable name or a missing file ends in a message; otherwise a loader bound to that path feeds
 * the dialog.
 */
#include "history/gui/history_command.h"

#include <QListWidget>

#include "app/gui/command_host.h"
#include "history/chart_data.h"
#include "history/gui/chart_dialog.h"
#include "history/history_file.h"
#include "platform/ascii.h"
#include "platform/gui/text.h"

namespace pw {

void HistoryCommand::OnHistory() {
  const TickerList& list = window_.tickers();
  int row = list.widget()->currentRow();
  if (row < 0 || !list.isSelected(row)) {
    const std::vector<int> selected = list.selectedRows();
    row = selected.empty() ? -1 : selected.front();
  }
  if (row < 0) {
    window_.services().messages.stop("No ticker selected!");
    return;
  }
  showHistory(std::string(TrimTrailingSpace(list.line(row))));
}

void HistoryCommand::showHistory(const std::string& ticker) {
  Services& services = window_.services();
  const std::string path = HistoryFilePath(window_.workspace().historyDir, ticker);
  if (path.empty()) {
    services.messages.stop("\"" + ticker + "\" cannot be a file name, so it has no price history.");
    return;
  }
  auto loader = [&services, path, ticker](const DateRange& range, int columns, ChartData& data) {
    return LoadTickerChart(services.files, path, ticker, range, columns, data);
  };
  if (services.files.entryKindOf(path) == FileKind::kMissing) {
    std::string text = NoHistoryText(ticker, path) + ".";
    // NoHistoryText begins in lower case to fit inside a longer message, so its first letter is
    // raised here.
    text[0] = 'N';
    services.messages.information(text);
    return;
  }
  ChartDialog dialog(QStringLiteral("History of %1").arg(ToQString(ticker)), loader,
                     LastHistoryDate(services.files, path), services, window_.dialogParent());
  // The dialog is run only once the full range could be shown.
  if (!dialog.showRange(ChartDialog::kAll)) return;
  dialog.exec();
}

}  // namespace pw
