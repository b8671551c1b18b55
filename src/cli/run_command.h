// Runs one command without a window: enters the working folder, removes
// what copies that were killed left there (RemoveWorkspaceLeftovers), then
// hands the command its workspace, standard output and standard error.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "cli/command_line.h"

namespace pw {

// startWindow replaces the process with the window program, given its
// arguments; the commands that draw with the window's toolkit use it.
// REQUIRES: line.command is not kWindow and line has no error. Returns the
// exit status.
int RunCommand(const CommandLine& line,
               std::function<int(const std::vector<std::string>&)> startWindow = {});

}  // namespace pw
