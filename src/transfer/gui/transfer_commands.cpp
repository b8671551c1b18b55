/*
 * Settles the session factory once, then hands the same gate and factory to both download
 * commands.
 */
#include "transfer/gui/transfer_commands.h"

#include "app/gui/main_window.h"

namespace pw {

namespace {

HttpSessionFactory SessionsOf(const CBrantorDlg& window, HttpSessionFactory sessions) {
  if (sessions) return sessions;
  return DefaultHttpSessionFactory(SessionOptions(window.settings()));
}

}  // namespace

// Members initialize in declaration order, so sessions_ and gate_ exist before the commands take
// them.
TransferCommands::TransferCommands(CBrantorDlg& window, HttpSessionFactory sessions)
    : sessions_(SessionsOf(window, std::move(sessions))),
      gate_(window),
      quoteDownload_(window, gate_, sessions_),
      newsDownload_(window, gate_, sessions_) {}

}  // namespace pw
