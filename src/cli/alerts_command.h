// "pellwick alerts [TICKER...]": the price alert rules checked against the
// stored pages, one line on standard output per rule that fires, and with
// --notify one desktop notification that sums them up.
#pragma once

#include "cli/command_context.h"

namespace pw {

// The exit status: kAlertsFiredStatus when a rule fired, 0 when none did,
// kUsageErrorStatus for a bad rule, 1 when the rules, a page or the output
// failed (that wins over a fired rule, as grep's error wins over a match).
int RunAlertsCommand(const CommandContext& context);

}  // namespace pw
