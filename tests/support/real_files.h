// The real file system, for tests that need no failure from it.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>

#include "platform/posix_file_system.h"

namespace pw::test {

inline FileSystem& RealFiles() {
  static PosixFileSystem files;
  return files;
}

// path held as another running copy of the program holds its usaic.tmp,
// with text in it; null, and the test failed, when it cannot be held.
inline std::unique_ptr<HeldFile> HeldByAnotherCopy(const std::string& path,
                                                   std::string_view text = {}) {
  std::unique_ptr<HeldFile> held;
  Status error;
  if (RealFiles().hold(path, held, error) != HeldFile::Hold::kHeld) {
    ADD_FAILURE() << path << " cannot be held: " << error.message();
    return nullptr;
  }
  if (text.empty()) return held;
  if (const Status s = held->append(text); !s.ok()) {
    ADD_FAILURE() << "cannot write in " << path << ": " << s.message();
    return nullptr;
  }
  return held;
}

}  // namespace pw::test
