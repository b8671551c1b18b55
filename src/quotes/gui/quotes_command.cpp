#include "quotes/gui/quotes_command.h"

#include <utility>

#include "app/gui/main_window.h"
#include "quotes/gui/quotes_dialog.h"

namespace pw {

void QuotesCommand::OnQuotes() {
  TickerBatch batch;  // entries after the last ticker stay empty
  const TickerList& tickers = window_.tickers();
  for (int i = 0; i < tickers.count() && i < kTickerBatchSize; ++i)
    batch[static_cast<std::size_t>(i)] = tickers.line(i);

  CKursDlg dialog(std::move(batch), window_.workspace().tickerDir, window_.services());
  dialog.exec();
}

}  // namespace pw
