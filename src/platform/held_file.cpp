#include "platform/held_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/files.h"

namespace pw {

namespace {

// True while path still names the file open as fd; another copy may have
// removed it between our open and our lock.
bool StillAtPath(int fd, const std::string& path) {
  struct stat open {
  }, named{};
  return ::fstat(fd, &open) == 0 && ::lstat(path.c_str(), &named) == 0 &&
         open.st_dev == named.st_dev && open.st_ino == named.st_ino;
}

bool LockNow(int fd) {
  while (::flock(fd, LOCK_EX | LOCK_NB) != 0)
    if (errno != EINTR) return false;
  return true;
}

}  // namespace

HeldFile::~HeldFile() {
  remove();
}

HeldFile::Hold HeldFile::hold(const std::string& path, Status& error) {
  remove();
  // A few rounds settle a race with another copy removing a leftover.
  for (int attempt = 0; attempt < 8; ++attempt) {
    int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd >= 0) {
      ::fchmod(fd, 0600);  // the umask may take bits away, never add them
      if (LockNow(fd) && StillAtPath(fd, path)) {
        fd_ = fd;
        path_ = path;
        size_ = 0;
        return Hold::kHeld;
      }
      ::close(fd);
      continue;
    }
    if (errno != EEXIST) {
      error = Status::Error("Cannot create " + path + ": " + ErrnoText(errno));
      return Hold::kFailed;
    }
    // Something is there. O_NONBLOCK: a FIFO must not hang the open.
    fd = ::open(path.c_str(), O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
      if (errno == ENOENT) continue;
      error = Status::Error(errno == ELOOP ? path + " is a link; it is not followed."
                                           : "Cannot open " + path + ": " + ErrnoText(errno));
      return Hold::kFailed;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
      ::close(fd);
      error = Status::Error(path + " is not a plain file.");
      return Hold::kFailed;
    }
    if (!LockNow(fd)) {
      int lockError = errno;
      ::close(fd);
      if (lockError == EWOULDBLOCK) return Hold::kBusy;
      error = Status::Error("Cannot lock " + path + ": " + ErrnoText(lockError));
      return Hold::kFailed;
    }
    // Nobody holds it: left behind by a copy that ended without removing it.
    if (StillAtPath(fd, path) && ::unlink(path.c_str()) != 0 && errno != ENOENT) {
      error = Status::Error("Cannot remove the leftover " + path + ": " + ErrnoText(errno));
      ::close(fd);
      return Hold::kFailed;
    }
    ::close(fd);
  }
  error = Status::Error("Cannot create " + path + ": it keeps changing.");
  return Hold::kFailed;
}

Status HeldFile::truncate() {
  if (fd_ < 0) return Status::Error("Cannot write " + path_ + ": the file is not held");
  if (::ftruncate(fd_, 0) != 0)
    return Status::Error("Cannot write " + path_ + ": " + ErrnoText(errno));
  size_ = 0;
  return Status::Ok();
}

Status HeldFile::append(std::string_view bytes) {
  if (fd_ < 0) return Status::Error("Cannot write " + path_ + ": the file is not held");
  while (!bytes.empty()) {
    ssize_t n = ::pwrite(fd_, bytes.data(), bytes.size(), size_);
    if (n < 0) {
      if (errno == EINTR) continue;
      return Status::Error("Cannot write " + path_ + ": " + ErrnoText(errno));
    }
    size_ += n;
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return Status::Ok();
}

void HeldFile::remove() {
  if (fd_ < 0) return;
  // Unlinked while still locked, so no other copy takes it for a leftover.
  if (StillAtPath(fd_, path_)) ::unlink(path_.c_str());
  ::close(fd_);
  fd_ = -1;
  size_ = 0;
}

}  // namespace pw
