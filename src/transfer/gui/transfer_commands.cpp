/*
 * Settles the session factory first, because the gate is followed by two commands that copy or
 * take sessions_ on construction; both downloads then share one gate and one way to open sessions.
 */
#include "transfer/gui/transfer_commands.h"

#include "app/gui/command_host.h"

namespace pw {

namespace {

HttpSessionFactory SessionsOf(const CommandHost& window, HttpSessionFactory sessions) {
  if (sessions) return sessions;
  return DefaultHttpSessionFactory(SessionOptions(window.settings()));
}

}  // namespace

TransferCommands::TransferCommands(CommandHost& window, HttpSessionFactory sessions)
    : sessions_(SessionsOf(window, std::move(sessions))),
      gate_(window),
      quoteDownload_(window, gate_, sessions_),
      newsDownload_(window, gate_, sessions_) {}

}  // namespace pw
