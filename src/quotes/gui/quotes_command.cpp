#include "quotes/gui/quotes_command.h"

#include <utility>

#include "app/gui/command_host.h"
#include "quotes/gui/quotes_dialog.h"
#include "sources/sources_file.h"

namespace pw {

void QuotesCommand::OnQuotes() {
  SourcesLoad sources =
      LoadSources(window_.services().files, window_.settings(), window_.workspace().workDir);
  if (!sources.status.ok()) {
    window_.services().messages.stop(sources.status.message() +
                                     "\nThe quotes table is not read until the sources file is "
                                     "mended.");
    return;
  }
  TickerBatch batch;  // entries after the last ticker stay empty
  const TickerList& tickers = window_.tickers();
  for (int i = 0; i < tickers.count() && i < kTickerBatchSize; ++i)
    batch[static_cast<std::size_t>(i)] = tickers.line(i);

  CKursDlg dialog(std::move(batch), window_.workspace().tickerDir, window_.services());
  dialog.setSources(std::move(sources.sources));
  dialog.exec();
}

}  // namespace pw
