// The whole-file lock that says a file is in use: the held usaic.tmp, and a
// replacement's temporary from its making to its rename, so that no other
// copy of the program takes either for a leftover.
#pragma once

#include <string>

namespace pw {

// Takes flock's exclusive lock on fd without waiting; false (errno set,
// EWOULDBLOCK when someone else holds it) when it cannot.
bool LockNow(int fd);

// True while path still names the file open as fd; another copy may have
// removed it between our open and our lock.
bool StillAtPath(int fd, const std::string& path);

}  // namespace pw
