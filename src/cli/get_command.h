// "pellwick get [TICKER...]": the quote pages of the chosen tickers into
// ticker/, fetched by the window's quote download job. The job's batch
// holds 100 tickers; a longer list runs as one batch after the other on
// the same session, so it is fetched whole. Ctrl+C (or SIGTERM) closes the
// session, which ends the transfer in flight without touching its page.
#pragma once

#include "cli/command_context.h"

namespace pw {

// The exit status; an interrupted job ends the process by its signal.
int RunGetCommand(const CommandContext& context);

}  // namespace pw
