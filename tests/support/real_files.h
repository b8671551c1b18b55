// The real file system, for tests that need no failure from it.
#pragma once

#include "platform/posix_file_system.h"

namespace pw::test {

inline FileSystem& RealFiles() {
  static PosixFileSystem files;
  return files;
}

}  // namespace pw::test
