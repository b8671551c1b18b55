// "pellwick headlines [--day DD.MM.YYYY] [--urls] [TICKER...]": the Headlines list's
// lines for the stored pages on standard output, one per line, in the
// pages' own bytes (Windows-1252), like every file Pellwick keeps.
#pragma once

#include "cli/command_context.h"

namespace pw {

// The exit status.
int RunHeadlinesCommand(const CommandContext& context);

}  // namespace pw
