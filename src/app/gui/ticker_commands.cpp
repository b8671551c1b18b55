#include "app/gui/ticker_commands.h"

#include <set>
#include <vector>

#include "app/gui/add_ticker_dialog.h"
#include "app/gui/command_host.h"
#include "app/messages.h"
#include "app/ticker_files.h"
#include "app/ticker_removal.h"
#include "app/workspace.h"
#include "platform/leftover_temporaries.h"
#include "platform/shell.h"

namespace pw {

bool TickerCommands::IsNewTicker(const std::string& text) const {
  return !window_.tickers().contains(text);
}

void TickerCommands::OnAddTicker() {
  std::string& text = window_.state().newTickerText;
  CAddTick dialog(text, window_.services().messages);
  int result;
  do {
    result = dialog.exec();
    // Taken as typed: blanks and case stay; a duplicate is dropped quietly.
    if (!text.empty() && result != QDialog::Rejected && IsNewTicker(text))
      window_.tickers().addSorted(text);
    text.clear();
    window_.DeselectAllTickers();
    window_.UpdateListCaptions(CaptionKind::kTickers);
  } while (result != QDialog::Rejected);
}

void TickerCommands::OnDeleteTicker() {
  TickerList& list = window_.tickers();
  MessageBoxes& messages = window_.services().messages;
  const std::vector<int> rows = list.selectedRows();
  if (rows.empty()) {
    messages.stop("No ticker selected to delete!");
    return;
  }
  if (!messages.question(kReallyDeleteText)) return;

  std::vector<std::string> selected;
  selected.reserve(rows.size());
  for (int row : rows) selected.push_back(list.line(row));
  const TickerCollection collection = CollectTickersForDelete(selected);
  for (int i = 0; i < collection.surplus; ++i)
    messages.information("You can only delete a max of 100 tickers!");

  const std::vector<std::string> lines = list.lines();
  const std::vector<int> removed = TickerRowsToRemove(lines, collection.texts);
  const std::string& tickerDir = window_.workspace().tickerDir;
  std::set<std::string, std::less<>> pageNames;
  list.removeRows(removed);
  for (int row : removed) {
    // Its quote page and every other answer stored for it, with the note
    // of which source stored them. A ticker whose names would leave
    // TickerDir has none to go. The results are not examined: a file that
    // was never stored is fine.
    const std::string& ticker = lines[static_cast<std::size_t>(row)];
    for (std::string_view suffix : kTickerFileSuffixes) {
      const std::string file = TickerFilePath(tickerDir, ticker, suffix);
      if (file.empty()) break;
      window_.services().files.removeFile(file);
      pageNames.insert(file.substr(tickerDir.size()));
    }
  }
  // A rewrite of one of these pages cut short left its temporary behind.
  if (!pageNames.empty())
    RemoveLeftoverTemporaries(window_.services().files, tickerDir,
                              [&](std::string_view target) { return pageNames.count(target) > 0; });
  window_.DeselectAllTickers();
  window_.UpdateListCaptions(CaptionKind::kTickers);
}

void TickerCommands::OnOpenTicker() {
  const TickerList& list = window_.tickers();
  bool handled = false;
  for (int row : list.selectedRows()) {
    const std::string text = list.line(row);
    if (text.empty()) continue;
    handled = true;
    // The quote answer the ticker's note names, else its quote page.
    const std::string page =
        QuoteAnswerPath(window_.services().files, window_.workspace().tickerDir, text);
    if (page.empty())
      window_.ShowShellError({kShellFileNotFound});
    else
      window_.services().shell.open(page, window_.shellReport());
  }
  if (handled)
    window_.DeselectAllTickers();
  else
    window_.services().messages.stop("No ticker selected to open!");
}

}  // namespace pw
