/*
 * Judges each chosen ticker, prints its verdict, and lets one fault among them decide the exit
 * status.
 */
#include "cli/check_command.h"

#include "sources/drift_check.h"

namespace pw {

int RunCheckCommand(const CommandContext& context) {
  std::vector<std::string> tickers;
  if (!context.chosenTickers(tickers)) return 1;
  bool allOk = true;
  for (const std::string& ticker : tickers) {
    if (ticker.empty()) continue;
    const std::string fault =
        CheckTicker(context.files, context.sources, context.workspace.tickerDir, ticker);
    // Once false it stays false, so a later good ticker cannot hide an earlier fault.
    allOk = allOk && fault.empty();
    if (!context.out.write(ticker + ": " + (fault.empty() ? "ok" : fault) + "\n").ok()) break;
  }
  return context.finishOutput(allOk ? 0 : kCheckFaultStatus);
}

}  // namespace pw
