#include "platform/posix_locked_temporary.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/file_system.h"
#include "platform/posix_file_lock.h"
#include "platform/temporary_name.h"

namespace pw {

namespace {

// Fresh names to try before giving up; the names are random, so more than
// one is needed only when a sweep or a stray file is in the way.
constexpr int kAttempts = 16;

std::string FolderOf(const std::string& path) {
  const std::size_t slash = path.rfind(kPathSeparator);
  if (slash == std::string::npos) return ".";
  return slash == 0 ? std::string(1, kPathSeparator) : path.substr(0, slash);
}

void SetMode(int fd, mode_t mode) {
  // The new file keeps the old one's permissions; a private file must not
  // become readable to others by being saved.
  if (mode != 0) ::fchmod(fd, mode & 07777);
}

Status LockFailure(int fd, const std::string& target, int error) {
  ::close(fd);
  return FileFailure("Cannot write", target, error);
}

// kUnsupported when this file system (or kernel) makes no unnamed files,
// or the name cannot be given through /proc: the caller falls back then.
enum class Unnamed { kDone, kFailed, kUnsupported };

Unnamed CreateUnnamed(const std::string& target, mode_t mode, int& fd, std::string& tempPath,
                      Status& status) {
  // Read and write: a held temporary is read back as well.
  const int made = ::open(FolderOf(target).c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0666);
  if (made < 0) {
    if (errno == EOPNOTSUPP || errno == EISDIR || errno == EINVAL) return Unnamed::kUnsupported;
    status = FileFailure("Cannot write", target, errno);
    return Unnamed::kFailed;
  }
  SetMode(made, mode);
  // Nobody can see the file yet, so the lock is taken before anyone could
  // look for it.
  if (!LockNow(made)) {
    status = LockFailure(made, target, errno);
    return Unnamed::kFailed;
  }
  const std::string self = "/proc/self/fd/" + std::to_string(made);
  int error = EEXIST;
  for (int attempt = 0; attempt < kAttempts && error == EEXIST; ++attempt) {
    std::string name = TemporaryNameFor(target);
    if (::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) == 0) {
      fd = made;
      tempPath = std::move(name);
      return Unnamed::kDone;
    }
    error = errno;
  }
  ::close(made);
  if (error != EEXIST) return Unnamed::kUnsupported;
  status = FileFailure("Cannot write", target, error);
  return Unnamed::kFailed;
}

Status CreateNamed(const std::string& target, mode_t mode, int& fd, std::string& tempPath) {
  int error = EEXIST;
  for (int attempt = 0; attempt < kAttempts; ++attempt) {
    std::string name = TemporaryNameFor(target);
    const int made = ::open(name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (made < 0) {
      if (errno == EEXIST) continue;
      return FileFailure("Cannot write", target, errno);
    }
    SetMode(made, mode);
    if (LockNow(made)) {
      // Locked and still there: from now on no sweep can take it.
      if (StillAtPath(made, name)) {
        fd = made;
        tempPath = std::move(name);
        return Status::Ok();
      }
      ::close(made);
      continue;
    }
    error = errno;
    if (error != EWOULDBLOCK) {
      ::unlink(name.c_str());
      return LockFailure(made, target, error);
    }
    // A sweep got there first and removes it: a fresh name instead.
    ::close(made);
  }
  return FileFailure("Cannot write", target, error);
}

}  // namespace

Status CreateLockedTemporary(const std::string& target, mode_t mode, TemporaryCreation how, int& fd,
                             std::string& tempPath) {
  fd = -1;
  tempPath.clear();
  if (how == TemporaryCreation::kUnnamedFirst) {
    Status status;
    switch (CreateUnnamed(target, mode, fd, tempPath, status)) {
      case Unnamed::kDone: return Status::Ok();
      case Unnamed::kFailed: return status;
      case Unnamed::kUnsupported: break;
    }
  }
  return CreateNamed(target, mode, fd, tempPath);
}

}  // namespace pw
