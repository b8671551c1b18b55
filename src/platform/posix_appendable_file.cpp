// PosixFileSystem::openForAppending: O_APPEND writes under flock, never
// through a link.
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/append_marker.h"
#include "platform/posix_file_lock.h"
#include "platform/posix_file_system.h"
#include "platform/posix_readable_file.h"

namespace pw {

namespace {

// The note of the size before an append, made afresh beside the file and
// never through a link.
Status WriteMarker(const std::string& marker, std::uint64_t size) {
  ::unlink(marker.c_str());
  const int fd = ::open(marker.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) return FileFailure("Cannot write", marker, errno);
  const std::string text = AppendMarkerText(size);
  const bool whole = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
  const int error = errno;
  ::close(fd);
  if (!whole) {
    ::unlink(marker.c_str());
    return FileFailure("Cannot write", marker, error);
  }
  return Status::Ok();
}

// Under the lock: what an append cut short by a kill left past the size
// its note names is cut back, and the note goes.
Status RecoverInterruptedAppend(int fd, const std::string& path, FileSystem& files) {
  const std::optional<std::uint64_t> before = InterruptedAppendSize(files, path);
  const std::string marker = path + kAppendMarkerSuffix;
  if (!before) {
    // A note that is not one of ours (unreadable, garbage) says nothing.
    if (files.entryKindOf(marker) == FileKind::kFile) ::unlink(marker.c_str());
    return Status::Ok();
  }
  struct stat st {};
  if (::fstat(fd, &st) != 0) return FileFailure("Cannot write", path, errno);
  if (static_cast<std::uint64_t>(st.st_size) > *before &&
      ::ftruncate(fd, static_cast<off_t>(*before)) != 0)
    return FileFailure("Cannot write", path, errno);
  ::unlink(marker.c_str());
  return Status::Ok();
}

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
    const std::string marker = path_ + kAppendMarkerSuffix;
    if (Status s = WriteMarker(marker, size_); !s.ok()) return s;
    Status s = write(bytes, sync);
    // Kept only by a kill; a failure has cut the part back already.
    ::unlink(marker.c_str());
    return s;
  }

 private:
  Status write(std::string_view bytes, Sync sync) {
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
    if (StillAtPath(fd, path)) {
      if (Status s = RecoverInterruptedAppend(fd, path, *this); !s.ok()) {
        ::close(fd);
        return s;
      }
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
