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

// arg, a ticker typed in UTF-8, into ticker as the Windows-1252 text
// t_list.txt holds; the error (not UTF-8, or a character Windows-1252
// lacks), else empty.
std::string TypedTicker(const std::string& arg, std::string& ticker);

// Every command and option (kWindow), or one command's.
std::string CommandHelpText(CommandKind command);

// "get", "quotes", "headlines", "check", "alerts", "history", "plot",
// "news get", "news search"; "pellwick" for the window.
const char* CommandName(CommandKind command);

}  // namespace pw
