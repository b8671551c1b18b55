#include "transfer/gui/transfer_commands.h"

#include "app/gui/main_window.h"

namespace pw {

namespace {

HttpSessionFactory SessionsOf(const CBrantorDlg& window, HttpSessionFactory sessions) {
  if (sessions) return sessions;
  HttpOptions options;
  options.maxBodyBytes = window.settings().maxPageBytes;
  return DefaultHttpSessionFactory(options);
}

}  // namespace

TransferCommands::TransferCommands(CBrantorDlg& window, HttpSessionFactory sessions)
    : window_(window),
      gate_(window),
      quoteDownload_(window, gate_, SessionsOf(window, sessions)),
      newsDownload_(window, gate_, SessionsOf(window, sessions)) {
  window.setCommandHandler(kIdGetTickerPages, [this] { quoteDownload_.OnGetTickerPages(); });
  window.setCommandHandler(kIdGetNews, [this] { newsDownload_.OnGetNews(); });
}

TransferCommands::~TransferCommands() {
  window_.setCommandHandler(kIdGetTickerPages, nullptr);
  window_.setCommandHandler(kIdGetNews, nullptr);
}

}  // namespace pw
