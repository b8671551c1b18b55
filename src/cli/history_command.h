// "pellwick history": a ticker's price history records on standard output
// (the CSV, a range of days of it), the list of the tickers in history/,
// or the import of saved quotes tables into the records.
#pragma once

#include "cli/command_context.h"

namespace pw {

// The exit status.
int RunHistoryCommand(const CommandContext& context);

}  // namespace pw
