/*
 * Creates the file with one exclusive open, so no other process can slip in between the existence
 * check and the creation.
 */
#include "platform/new_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "platform/files.h"

namespace pw {

Status CreateNewFile(const std::string& path) {
  int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
  if (fd < 0) return Status::Error("Cannot create " + path + ": " + ErrnoText(errno));
  ::close(fd);
  return Status::Ok();
}

}  // namespace pw
