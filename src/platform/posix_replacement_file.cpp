// PosixFileSystem::startReplacing: the temporary beside the target, locked
// from the moment it has a name until it is renamed over the target or
// removed.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/posix_file_system.h"
#include "platform/posix_locked_temporary.h"

namespace pw {

namespace {

// The file that path names, with links followed to the end, so that a
// rewrite replaces what a link points to and leaves the link in place. A
// target that does not exist yet ends the walk like any other. mode is the
// target's when it is a regular file, 0 otherwise.
Status FollowLinks(const std::string& path, std::string& resolved, mode_t& mode) {
  resolved = path;
  mode = 0;
  // As many hops as the system itself follows.
  for (int hop = 0; hop < 40; ++hop) {
    struct stat st {};
    const bool found = ::lstat(resolved.c_str(), &st) == 0;
    if (found && S_ISREG(st.st_mode)) mode = st.st_mode;
    if (!found || !S_ISLNK(st.st_mode)) return Status::Ok();
    std::string target(4096, '\0');
    ssize_t n;
    while ((n = ::readlink(resolved.c_str(), target.data(), target.size())) ==
           static_cast<ssize_t>(target.size()))
      target.resize(target.size() * 2);
    if (n <= 0) return FileFailure("Cannot write", path, errno);
    target.resize(static_cast<std::size_t>(n));
    if (target.front() != kPathSeparator) {
      const std::size_t slash = resolved.rfind(kPathSeparator);
      target.insert(0, slash == std::string::npos ? std::string() : resolved.substr(0, slash + 1));
    }
    resolved = std::move(target);
  }
  return FileFailure("Cannot write", path, ELOOP);
}

class PosixReplacementFile : public ReplacementFile {
 public:
  PosixReplacementFile(int fd, std::string target, std::string tempPath)
      : fd_(fd), target_(std::move(target)), tempPath_(std::move(tempPath)) {}
  ~PosixReplacementFile() override {
    // Removed while still locked, so that no sweep meets it unlocked.
    if (!tempPath_.empty()) ::unlink(tempPath_.c_str());
    if (fd_ >= 0) ::close(fd_);
  }
  PosixReplacementFile(const PosixReplacementFile&) = delete;
  PosixReplacementFile& operator=(const PosixReplacementFile&) = delete;

  const std::string& target() const override { return target_; }

  Status write(std::string_view bytes) override {
    if (fd_ < 0) return Status::Error("Cannot write " + target_ + ": the file is not open");
    while (!bytes.empty()) {
      const ssize_t n = ::write(fd_, bytes.data(), bytes.size());
      if (n < 0) {
        if (errno == EINTR) continue;
        return FileFailure("Cannot write", target_, errno);
      }
      bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return Status::Ok();
  }

  Status commit(Sync sync) override {
    if (fd_ < 0) return Status::Error("Cannot write " + target_ + ": the file is not open");
    int error = 0;
    if (sync == Sync::kToDisk && ::fsync(fd_) != 0) error = errno;
    // The lock must last until the temporary has the target's name: a sweep
    // that found it unlocked before the rename would remove it. A second
    // descriptor keeps the lock while the first one's close reports what
    // the file system could not write (NFS does so there).
    const int lock = ::fcntl(fd_, F_DUPFD_CLOEXEC, 0);
    if (lock < 0 && error == 0) error = errno;
    if (::close(fd_) != 0 && error == 0) error = errno;
    fd_ = -1;
    if (error == 0 && ::rename(tempPath_.c_str(), target_.c_str()) != 0) error = errno;
    if (error != 0) ::unlink(tempPath_.c_str());
    tempPath_.clear();
    if (lock >= 0) ::close(lock);
    if (error != 0) return FileFailure("Cannot write", target_, error);
    return Status::Ok();
  }

 private:
  int fd_;
  std::string target_;
  std::string tempPath_;  // empty once renamed or removed
};

}  // namespace

Status PosixFileSystem::startReplacing(const std::string& path, ReplacementFile::Links links,
                                       std::unique_ptr<ReplacementFile>& file) {
  file.reset();
  std::string target = path;
  mode_t mode = 0;
  if (links == ReplacementFile::Links::kFollow) {
    if (Status s = FollowLinks(path, target, mode); !s.ok()) return s;
  } else {
    // The rename replaces whatever entry is at path, a link included,
    // without following it.
    struct stat st {};
    if (::lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode)) mode = st.st_mode;
  }
  int fd = -1;
  std::string tempPath;
  if (Status s =
          CreateLockedTemporary(target, mode, TemporaryCreation::kUnnamedFirst, fd, tempPath);
      !s.ok())
    return s;
  file = std::make_unique<PosixReplacementFile>(fd, std::move(target), std::move(tempPath));
  return Status::Ok();
}

}  // namespace pw
