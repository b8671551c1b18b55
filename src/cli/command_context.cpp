/*
 * Gives the commands their shared messages, ticker choice, path rule and exit status. A caller
 * learns of a failure from false, an empty path or status 1, and must test for it before going on.
 */
#include "cli/command_context.h"

#include "app/list_files.h"
#include "app/ticker_order.h"
#include "app/workspace.h"

namespace pw {

void CommandContext::report(std::string_view text) const {
  std::string message = std::string("pellwick ") + CommandName(line.command) + ": ";
  message.append(text).append("\n");
  err.write(message);
  err.flush();
}

void CommandContext::reportNoPage(const std::string& ticker) const {
  report(ticker + ": no stored page (" + workspace.tickerPage(ticker) +
         " is not there; pellwick get " + ticker + " fetches it)");
}

bool CommandContext::chosenTickers(std::vector<std::string>& tickers) const {
  // Tickers from the command line keep their order and duplicates; only the list read from the
  // file is sorted.
  if (!line.tickers.empty()) {
    tickers = line.tickers;
    return true;
  }
  TickerListLoad list = ReadTickerList(files, WorkPath(workspace, kTickerListFile));
  if (!list.status.ok()) {
    report(list.status.message());
    return false;
  }
  tickers = std::move(list.tickers);
  SortTickers(tickers);
  return true;
}

std::string CommandContext::givenPath(const std::string& name) const {
  if (!name.empty() && name.front() == kPathSeparator) return name;
  if (startDir.empty()) {
    report(name + ": the folder pellwick was started in cannot be read, so the relative name " +
           "cannot be found");
    return {};
  }
  return startDir + kPathSeparator + name;
}

int CommandContext::finishOutput(int status) const {
  if (Status s = out.flush(); !s.ok()) {
    // A reader that has gone, such as a closed pipe, still gives status 1, only without a message.
    if (!out.readerGone()) report(s.message());
    return 1;
  }
  return status;
}

}  // namespace pw
