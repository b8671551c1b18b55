// Files without a name, for what the program hands to another program and
// takes back (a document to print, a program's standard error): nothing
// can reach them through the file system, not even through a link, and
// nothing is left behind however the program ends.
#pragma once

#include "platform/status.h"

namespace pw {

// An owner-only file in the temporary folder ($TMPDIR when it names one,
// else /tmp) that no name refers to, open for reading and writing, closed
// on exec. Its space is freed when the last descriptor on it is closed.
// Returns the descriptor, which the caller owns, or -1 with the reason in
// error.
int CreateAnonymousFile(Status& error);

}  // namespace pw
