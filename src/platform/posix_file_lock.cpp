/*
 * Pairs a non-waiting flock with a device and inode comparison; a caller locks first and compares
 * second, since the path may change until then.
 */
#include "platform/posix_file_lock.h"

#include <sys/file.h>
#include <sys/stat.h>

#include <cerrno>

namespace pw {

bool LockNow(int fd) {
  while (::flock(fd, LOCK_EX | LOCK_NB) != 0)
    if (errno != EINTR) return false;
  return true;
}

bool StillAtPath(int fd, const std::string& path) {
  struct stat open {
  }, named{};
  return ::fstat(fd, &open) == 0 && ::lstat(path.c_str(), &named) == 0 &&
         open.st_dev == named.st_dev && open.st_ino == named.st_ino;
}

}  // namespace pw
