#include "platform/anonymous_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>

namespace pw {

namespace {

std::string TemporaryFolder() {
  const char* dir = std::getenv("TMPDIR");
  struct stat st {};
  if (dir && dir[0] == '/' && ::stat(dir, &st) == 0 && S_ISDIR(st.st_mode)) return dir;
  return "/tmp";
}

}  // namespace

int CreateAnonymousFile(Status& error) {
  const std::string folder = TemporaryFolder();
  int fd = ::open(folder.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
  if (fd >= 0) return fd;
  // A file system without unnamed files: a fresh name (never a link, as
  // mkostemp creates it exclusively), gone again at once.
  std::string name = folder + "/pellwick-XXXXXX";
  fd = ::mkostemp(name.data(), O_CLOEXEC);
  if (fd < 0) {
    error =
        Status::Error("Cannot create a temporary file in " + folder + ": " + std::strerror(errno));
    return -1;
  }
  ::unlink(name.c_str());
  return fd;
}

}  // namespace pw
