#include "transfer/gui/transfer_commands.h"

#include "app/gui/main_window.h"

namespace pw {

TransferCommands::TransferCommands(CBrantorDlg& window, HttpSessionFactory sessions)
    : gate_(window), quoteDownload_(window, gate_, sessions), newsDownload_(window, gate_, sessions) {
  window.setCommandHandler(kIdGetTickerPages, [this] { quoteDownload_.OnGetTickerPages(); });
  window.setCommandHandler(kIdGetNews, [this] { newsDownload_.OnGetNews(); });
}

}  // namespace pw
