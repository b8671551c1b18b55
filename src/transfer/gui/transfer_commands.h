// The download commands of the main window, wired to their buttons:
// "Get ..." and "Get News ...", and the gate that keeps them apart.
#pragma once

#include "transfer/gui/news_download_command.h"
#include "transfer/gui/quote_download_command.h"
#include "transfer/gui/transfer_gate.h"
#include "transfer/transfer_session.h"

namespace pw {

class CBrantorDlg;

class TransferCommands {
 public:
  // Registers the handlers of kIdGetTickerPages and kIdGetNews and the
  // exit guard; window must outlive the object. sessions opens the
  // internet session of every run; without one, sessions are opened with
  // the size limit of the window's settings.
  explicit TransferCommands(CBrantorDlg& window, HttpSessionFactory sessions = nullptr);
  // Takes the handlers off the buttons again.
  ~TransferCommands();
  TransferCommands(const TransferCommands&) = delete;
  TransferCommands& operator=(const TransferCommands&) = delete;

  QuoteDownloadCommand& quoteDownload() { return quoteDownload_; }
  NewsDownloadCommand& newsDownload() { return newsDownload_; }

 private:
  CBrantorDlg& window_;
  TransferGate gate_;
  QuoteDownloadCommand quoteDownload_;
  NewsDownloadCommand newsDownload_;
};

}  // namespace pw
