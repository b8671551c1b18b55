// "pellwick check [TICKER...]": each ticker's stored answers read by the
// entry of the sources file that stored them, one line per ticker on
// standard output, "T: ok" or "T: " and what is wrong.
#pragma once

#include "cli/command_context.h"

namespace pw {

// 0 when every ticker is ok, kCheckFaultStatus otherwise; 1 when the
// output cannot be written.
int RunCheckCommand(const CommandContext& context);

}  // namespace pw
