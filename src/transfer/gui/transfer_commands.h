// The download commands of the main window, "Get ..." and "Get News ...",
// the gate that keeps every download apart, and the internet sessions they
// open. The wiring ties them to their buttons and the gate to the window's
// exit; the chart download takes the gate and the sessions from here.
#pragma once

#include "transfer/gui/news_download_command.h"
#include "transfer/gui/quote_download_command.h"
#include "transfer/gui/transfer_gate.h"
#include "transfer/transfer_session.h"

namespace pw {

class CommandHost;

class TransferCommands {
 public:
  // sessions opens the internet session of every run; without one,
  // sessions are opened with the size limit and certificate file of the
  // window's settings. REQUIRES: window outlives the object.
  explicit TransferCommands(CommandHost& window, HttpSessionFactory sessions = nullptr);
  TransferCommands(const TransferCommands&) = delete;
  TransferCommands& operator=(const TransferCommands&) = delete;

  TransferGate& gate() { return gate_; }
  QuoteDownloadCommand& quoteDownload() { return quoteDownload_; }
  NewsDownloadCommand& newsDownload() { return newsDownload_; }
  // Opens the session of a download run.
  const HttpSessionFactory& sessions() const { return sessions_; }

 private:
  HttpSessionFactory sessions_;
  TransferGate gate_;
  QuoteDownloadCommand quoteDownload_;
  NewsDownloadCommand newsDownload_;
};

}  // namespace pw
