// "Chart" (button 1029): OnChart fetches, for every selected ticker, the
// chart service's page and its two images into ChartDir, the page
// rewritten to show the local images, and then asks the desktop to open
// the page of every selected ticker. It is a download like "Get ..." and
// shares their TransferGate; each ticker's fetch runs on a thread of its
// own while the window handles its events. User-interface thread only.
#pragma once

#include <string>
#include <vector>

#include "charts/chart_fetch.h"
#include "transfer/transfer_session.h"

namespace pw {

class CommandHost;
class DownloadRun;
class TransferGate;

inline constexpr char kChartCompletedText[] =
    "Chart transmission completed.\nPlease close your internet connection.";

class ChartCommand {
 public:
  // window and gate must outlive the command.
  ChartCommand(CommandHost& window, TransferGate& gate, HttpSessionFactory sessions);

  // The selection and the number of lines are read afresh at every
  // ticker. A selected empty line is passed over; a ticker that cannot be
  // a file name is skipped and named after the run. The first page or
  // image that cannot be fetched or stored ends the run with a message
  // naming the ticker and why, and no page is opened; the charts fetched
  // before it stay. Exit during the run ends it without a message.
  void OnChart();

 private:
  // The chart of every selected ticker, the events handled after each;
  // the message of the failure that stopped the run, empty when none did.
  // Tickers that cannot be a file name go to skipped.
  std::string fetchSelected(DownloadRun& run, int selected, std::vector<std::string>& skipped);
  // FetchChart of ticker on a thread of its own, the events handled
  // while it waits; Exit closes the session, which ends it at once.
  ChartFetchResult fetch(const std::string& ticker, DownloadRun& run);
  // The shell's "open" of every selected ticker's page, in list order.
  void openPages();

  CommandHost& window_;
  TransferGate& gate_;
  HttpSessionFactory sessions_;
};

}  // namespace pw
