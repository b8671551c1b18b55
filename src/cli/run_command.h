// Runs one command without a window: enters the working folder, removes
// what copies that were killed left there (RemoveWorkspaceLeftovers), then
// hands the command its workspace, standard output and standard error.
#pragma once

#include "cli/command_line.h"

namespace pw {

// REQUIRES: line.command is not kWindow and line has no error. Returns the
// exit status.
int RunCommand(const CommandLine& line);

}  // namespace pw
