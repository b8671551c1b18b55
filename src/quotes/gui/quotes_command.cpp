#include "quotes/gui/quotes_command.h"

#include <QListWidget>
#include <utility>

#include "app/gui/main_window.h"
#include "quotes/gui/quotes_dialog.h"

namespace pw {

QuotesCommand::QuotesCommand(CBrantorDlg& window) : window_(window) {
  window_.setCommandHandler(kIdQuotes, [this] { OnQuotes(); });
}

void QuotesCommand::OnQuotes() {
  TickerBatch batch;  // entries after the last ticker stay empty
  const QListWidget* tickers = window_.tickerList();
  for (int i = 0; i < tickers->count() && i < kTickerBatchSize; ++i)
    batch[static_cast<std::size_t>(i)] = CBrantorDlg::lineText(tickers, i);

  CKursDlg dialog(std::move(batch), window_.workspace().tickerDir, window_.state().printFilePath,
                  window_.services());
  dialog.exec();
}

}  // namespace pw
