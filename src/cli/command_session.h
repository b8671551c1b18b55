// The internet session of a command without a window.
#pragma once

#include "cli/command_context.h"
#include "transfer/transfer_session.h"

namespace pw {

// Opens session with the command's settings (size limit, certificate
// file); false, after saying why on standard error, when it cannot.
bool OpenCommandSession(const CommandContext& context, TransferSession& session);

}  // namespace pw
