#include "transfer/gui/transfer_commands.h"

#include "app/gui/main_window.h"

namespace pw {

TransferCommands::TransferCommands(CBrantorDlg& window, HttpSessionFactory sessions)
    : window_(window),
      gate_(window),
      quoteDownload_(window, gate_, sessions),
      newsDownload_(window, gate_, sessions) {
  window.setCommandHandler(kIdGetTickerPages, [this] { quoteDownload_.OnGetTickerPages(); });
  window.setCommandHandler(kIdGetNews, [this] { newsDownload_.OnGetNews(); });
}

TransferCommands::~TransferCommands() {
  window_.setCommandHandler(kIdGetTickerPages, nullptr);
  window_.setCommandHandler(kIdGetNews, nullptr);
}

}  // namespace pw
