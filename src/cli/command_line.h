// The command line of "pellwick COMMAND [ARGS]": which command runs with
// which settings, options and tickers, and the help texts. Without a
// command word the window starts.
#pragma once

#include <string>
#include <vector>

#include "app/settings.h"
#include "cli/command_args.h"
#include "platform/clock.h"

namespace pw {

// args without the program's name. today decides which days --day takes.
CommandLine ParseCommandLine(const std::vector<std::string>& args, const EnvLookup& env,
                             const LocalDateTime& today);

// Every command and option (kWindow), or one command's.
std::string CommandHelpText(CommandKind command);

// "get", "quotes", "headlines", "check", "alerts", "history", "plot"; "pellwick"
// for the window.
const char* CommandName(CommandKind command);

}  // namespace pw
