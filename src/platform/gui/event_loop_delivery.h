// The shell's outcomes brought to the window's thread: each completion is
// posted to the application object and runs from its event loop, as any
// other event does.
#pragma once

#include "platform/shell.h"

namespace pw {

// REQUIRES: the QCoreApplication exists for as long as the shell that
// delivers through this does (main() makes it first and ends it last).
ShellDelivery EventLoopDelivery();

}  // namespace pw
