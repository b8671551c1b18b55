/*
 * Writes shell scripts into a temporary folder that stands first on PATH; the folder member is
 * declared before the PATH member because the latter's value is built from it.
 */
#include "support/desktop_programs.h"

#include <sys/stat.h>

#include <cstdlib>

namespace pw::test {

namespace {

std::string PathWith(const std::string& first) {
  const char* path = std::getenv("PATH");
  // Without a PATH the folder stands alone, since a trailing colon would add the current directory
  // to the search.
  return path && *path ? first + ":" + path : first;
}

}  // namespace

DesktopPrograms::DesktopPrograms() : path_("PATH", PathWith(dir_.path())) {}

std::string DesktopPrograms::add(const std::string& name, const std::string& body) {
  const std::string path = dir_.file(name);
  WriteFile(path, "#!/bin/sh\n" + body + "\n");
  ::chmod(path.c_str(), 0755);
  return path;
}

}  // namespace pw::test
