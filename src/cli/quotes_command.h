// "pellwick quotes [--csv] [TICKER...]": the quotes table of the stored
// pages on standard output, the bytes of the file the Quotes table saves.
#pragma once

#include "cli/command_context.h"

namespace pw {

// The exit status.
int RunQuotesCommand(const CommandContext& context);

}  // namespace pw
