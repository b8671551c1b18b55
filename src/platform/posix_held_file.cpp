// PosixFileSystem::hold: a file created O_EXCL|O_NOFOLLOW, owner-only,
// under flock; holdTemporary: a replacement's kind of temporary, held so.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/posix_file_lock.h"
#include "platform/posix_file_system.h"
#include "platform/posix_locked_temporary.h"
#include "platform/posix_readable_file.h"

namespace pw {

namespace {

class PosixHeldFile : public HeldFile {
 public:
  PosixHeldFile(int fd, std::string path) : fd_(fd), path_(std::move(path)) {}
  ~PosixHeldFile() override { remove(); }
  PosixHeldFile(const PosixHeldFile&) = delete;
  PosixHeldFile& operator=(const PosixHeldFile&) = delete;

  const std::string& path() const override { return path_; }

  Status truncate() override {
    if (fd_ < 0) return NotHeld("Cannot write");
    if (::ftruncate(fd_, 0) != 0) return FileFailure("Cannot write", path_, errno);
    size_ = 0;
    return Status::Ok();
  }

  Status append(std::string_view bytes) override {
    if (fd_ < 0) return NotHeld("Cannot write");
    while (!bytes.empty()) {
      const ssize_t n = ::pwrite(fd_, bytes.data(), bytes.size(), size_);
      if (n < 0) {
        if (errno == EINTR) continue;
        return FileFailure("Cannot write", path_, errno);
      }
      size_ += n;
      bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return Status::Ok();
  }

  Status openForReading(std::unique_ptr<ReadableFile>& file) const override {
    file.reset();
    if (fd_ < 0) return NotHeld("Cannot read");
    // A descriptor of its own, read with pread: the hold's writes are not
    // disturbed.
    const int fd = ::fcntl(fd_, F_DUPFD_CLOEXEC, 0);
    if (fd < 0) return FileFailure("Cannot read", path_, errno);
    file = std::make_unique<PosixReadableFile>(fd, path_, FileKind::kFile);
    return Status::Ok();
  }

  bool isReachedBy(const std::string& path) const override {
    struct stat held {
    }, named{};
    return fd_ >= 0 && ::fstat(fd_, &held) == 0 && ::stat(path.c_str(), &named) == 0 &&
           held.st_dev == named.st_dev && held.st_ino == named.st_ino;
  }

  void remove() override {
    if (fd_ < 0) return;
    // Unlinked while still locked, so no other copy takes it for a leftover.
    if (StillAtPath(fd_, path_)) ::unlink(path_.c_str());
    ::close(fd_);
    fd_ = -1;
    size_ = 0;
  }

 private:
  Status NotHeld(const char* action) const {
    return Status::Error(std::string(action) + " " + path_ + ": the file is not held");
  }

  int fd_;
  std::string path_;
  off_t size_ = 0;
};

}  // namespace

HeldFile::Hold PosixFileSystem::hold(const std::string& path, std::unique_ptr<HeldFile>& file,
                                     Status& error) {
  file.reset();
  // A few rounds settle a race with another copy removing a leftover.
  for (int attempt = 0; attempt < 8; ++attempt) {
    int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd >= 0) {
      ::fchmod(fd, 0600);  // the umask may take bits away, never add them
      if (LockNow(fd) && StillAtPath(fd, path)) {
        file = std::make_unique<PosixHeldFile>(fd, path);
        return HeldFile::Hold::kHeld;
      }
      ::close(fd);
      continue;
    }
    if (errno != EEXIST) {
      error = FileFailure("Cannot create", path, errno);
      return HeldFile::Hold::kFailed;
    }
    // Something is there. O_NONBLOCK: a FIFO must not hang the open.
    fd = ::open(path.c_str(), O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
      if (errno == ENOENT) continue;
      error = errno == ELOOP ? Status::Error(path + " is a link; it is not followed.")
                             : FileFailure("Cannot open", path, errno);
      return HeldFile::Hold::kFailed;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
      ::close(fd);
      error = Status::Error(path + " is not a plain file.");
      return HeldFile::Hold::kFailed;
    }
    if (!LockNow(fd)) {
      const int lockError = errno;
      ::close(fd);
      if (lockError == EWOULDBLOCK) return HeldFile::Hold::kBusy;
      error = FileFailure("Cannot lock", path, lockError);
      return HeldFile::Hold::kFailed;
    }
    // Nobody holds it: left behind by a copy that ended without removing it.
    if (StillAtPath(fd, path) && ::unlink(path.c_str()) != 0 && errno != ENOENT) {
      error = FileFailure("Cannot remove the leftover", path, errno);
      ::close(fd);
      return HeldFile::Hold::kFailed;
    }
    ::close(fd);
  }
  error = Status::Error("Cannot create " + path + ": it keeps changing.");
  return HeldFile::Hold::kFailed;
}

Status PosixFileSystem::holdTemporary(const std::string& target, std::unique_ptr<HeldFile>& file) {
  file.reset();
  int fd = -1;
  std::string path;
  if (Status s = CreateLockedTemporary(target, 0600, TemporaryCreation::kUnnamedFirst, fd, path);
      !s.ok())
    return s;
  file = std::make_unique<PosixHeldFile>(fd, std::move(path));
  return Status::Ok();
}

}  // namespace pw
