// The running process itself: where its program's file lies, its current
// directory, and handing it over to another program.
#pragma once

#include <string>
#include <vector>

#include "platform/status.h"

namespace pw {

// The processors this process may run on (its affinity, as taskset or a
// container sets it), at least 1; all of the machine's when the system
// cannot tell.
unsigned UsableProcessors();

// The folder that holds the running program's file, links resolved;
// empty when the system cannot tell.
std::string ProgramDirectory();

// Makes path the process's current directory. The status names path.
Status ChangeDirectory(const std::string& path);

// Replaces the process with the program at path, given args (args[0]
// included) and the same environment. Returns only when that fails.
Status ExecProgram(const std::string& path, const std::vector<std::string>& args);

}  // namespace pw
