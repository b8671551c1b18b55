// Stand-ins for the desktop's own programs (xdg-open, lp): small shell
// scripts in a folder of their own, put first on PATH for the life of the
// object, so that the real DesktopShell starts them as real processes.
#pragma once

#include <string>

#include "support/scoped_env.h"
#include "support/temp_dir.h"

namespace pw::test {

class DesktopPrograms {
 public:
  DesktopPrograms();

  // Writes (or rewrites) the program name running body under /bin/sh;
  // returns its path.
  std::string add(const std::string& name, const std::string& body);
  // A file in the programs' folder, for what a program leaves behind.
  std::string file(const std::string& name) const { return dir_.file(name); }

 private:
  ScopedTempDir dir_;
  ScopedEnv path_;
};

}  // namespace pw::test
