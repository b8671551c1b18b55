// PosixFileSystem::openForAppending: O_APPEND writes under flock, never
// through a link.
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/posix_file_lock.h"
#include "platform/posix_file_system.h"
#include "platform/posix_readable_file.h"

namespace pw {

namespace {

class PosixAppendableFile : public AppendableFile {
 public:
  PosixAppendableFile(int fd, std::string path, std::uint64_t size)
      : fd_(fd), path_(std::move(path)), size_(size) {}
  // Closing the descriptor ends the lock.
  ~PosixAppendableFile() override { ::close(fd_); }
  PosixAppendableFile(const PosixAppendableFile&) = delete;
  PosixAppendableFile& operator=(const PosixAppendableFile&) = delete;

  const std::string& path() const override { return path_; }
  FileKind kind() const override { return FileKind::kFile; }
  Status size(std::uint64_t& bytes) const override {
    bytes = size_;
    return Status::Ok();
  }

  Status readAt(std::uint64_t offset, char* buffer, std::size_t size, std::size_t& got) override {
    return PosixReadAt(fd_, path_, offset, buffer, size, got);
  }

  Status append(std::string_view bytes, Sync sync) override {
    std::size_t done = 0;
    while (done < bytes.size()) {
      const ssize_t n = ::write(fd_, bytes.data() + done, bytes.size() - done);
      if (n < 0) {
        if (errno == EINTR) continue;
        const int error = errno;
        // A part written before the failure must not stay: the file would
        // end in half a record.
        if (done > 0 && ::ftruncate(fd_, static_cast<off_t>(size_)) != 0)
          return FileFailure("Cannot write", path_, errno);
        return FileFailure("Cannot write", path_, error);
      }
      done += static_cast<std::size_t>(n);
    }
    size_ += bytes.size();
    if (sync == Sync::kToDisk && ::fdatasync(fd_) != 0)
      return FileFailure("Cannot write", path_, errno);
    return Status::Ok();
  }

 private:
  int fd_;
  std::string path_;
  std::uint64_t size_;
};

bool LockAndWait(int fd) {
  while (::flock(fd, LOCK_EX) != 0)
    if (errno != EINTR) return false;
  return true;
}

}  // namespace

Status PosixFileSystem::openForAppending(const std::string& path,
                                         std::unique_ptr<AppendableFile>& file) {
  file.reset();
  // A rewrite that renames a new file over path between our open and our
  // lock leaves us holding the old one: open again. Bounded, so that a
  // file replaced over and over cannot keep us here.
  for (int attempt = 0; attempt < 100; ++attempt) {
    // O_NONBLOCK: a FIFO of that name must not hang the open.
    const int fd = ::open(path.c_str(),
                          O_RDWR | O_APPEND | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0666);
    if (fd < 0) {
      if (errno == ELOOP)
        return Status::Error("Cannot write " + path +
                             ": it is a link, and Pellwick does not write through one");
      return FileFailure("Cannot write", path, errno);
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
      const int error = errno;
      ::close(fd);
      return FileFailure("Cannot write", path, error);
    }
    if (!S_ISREG(st.st_mode)) {
      ::close(fd);
      return Status::Error("Cannot write " + path + ": it is not a plain file");
    }
    if (!LockAndWait(fd)) {
      const int error = errno;
      ::close(fd);
      return FileFailure("Cannot lock", path, error);
    }
    if (StillAtPath(fd, path) && ::fstat(fd, &st) == 0) {
      file =
          std::make_unique<PosixAppendableFile>(fd, path, static_cast<std::uint64_t>(st.st_size));
      return Status::Ok();
    }
    ::close(fd);
  }
  return Status::Error("Cannot write " + path + ": it is replaced over and over");
}

}  // namespace pw
