// The temporary a replacement is written under, beside its target: locked
// before any other copy of the program can see its name, so that a sweep
// for leftovers (posix_file_system.cpp, removeUnlessInUse) never takes it
// from its writer. Any thread.
#pragma once

#include <sys/types.h>

#include <string>

#include "platform/status.h"

namespace pw {

enum class TemporaryCreation {
  // Made without a name (O_TMPFILE), locked, then linked to its name; where
  // the file system cannot, as kNamedThenLocked.
  kUnnamedFirst,
  // Made under its name, then locked; one that a sweep took in between is
  // given up for a fresh one.
  kNamedThenLocked,
};

// Creates a temporary for target, with mode's permission bits when mode is
// not 0, and locks it: fd (open for reading and writing, the caller's to
// close) and tempPath on success.
// A lock that cannot be taken is a failure, never passed over. The status
// names target.
Status CreateLockedTemporary(const std::string& target, mode_t mode, TemporaryCreation how, int& fd,
                             std::string& tempPath);

}  // namespace pw
