/*
 * Reads a descriptor at given offsets, putting off the question of what it is until an answer is
 * needed. An object built without a kind starts with kindKnown_ false; a short first read at
 * offset 0 or a call to kind() settles it. Both readAt and learnKind fill the same mutable fields,
 * and later reads use the end found there as their limit.
 */
#include "platform/posix_readable_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace pw {

Status PosixReadAt(int fd, const std::string& path, std::uint64_t offset, char* buffer,
                   std::size_t size, std::size_t& got, std::uint64_t end) {
  got = 0;
  while (got < size) {
    // pread: a descriptor shared with a hold keeps its own position.
    const ssize_t n = ::pread(fd, buffer + got, size - got, static_cast<off_t>(offset + got));
    if (n < 0) {
      if (errno == EINTR) continue;
      // got still counts the bytes read before the failure.
      return FileFailure("Cannot read", path, errno);
    }
    if (n == 0) break;
    // With end 100, a read at offset 60 that returns 40 bytes reaches 100 and stops without
    // another pread.
    got += static_cast<std::size_t>(n);
    // The end seen at the open: a plain file needs no read that says so.
    if (offset + got >= end) break;
  }
  return Status::Ok();
}

Status PosixFileSize(int fd, const std::string& path, std::uint64_t& bytes) {
  bytes = 0;
  struct stat st {};
  if (::fstat(fd, &st) != 0) return FileFailure("Cannot read", path, errno);
  if (S_ISREG(st.st_mode)) bytes = static_cast<std::uint64_t>(st.st_size);
  return Status::Ok();
}

PosixReadableFile::PosixReadableFile(int fd, std::string path, FileKind kind,
                                     std::uint64_t endAtOpen)
    : fd_(fd), path_(std::move(path)), kind_(kind), endAtOpen_(endAtOpen) {}

PosixReadableFile::PosixReadableFile(int fd, std::string path)
    : fd_(fd),
      path_(std::move(path)),
      kindKnown_(false),
      kind_(FileKind::kOther),
      endAtOpen_(kUnknownEnd) {}

PosixReadableFile::~PosixReadableFile() {
  ::close(fd_);
}

FileKind PosixReadableFile::kind() const {
  if (!kindKnown_) learnKind();
  return kind_;
}

void PosixReadableFile::learnKind() const {
  struct stat st {};
  // Set before fstat, so a failure is not retried: the kind stays kOther and the end unknown.
  kindKnown_ = true;
  // A descriptor the system cannot describe is read as nothing plain.
  if (::fstat(fd_, &st) != 0) return;
  if (S_ISREG(st.st_mode)) {
    kind_ = FileKind::kFile;
    endAtOpen_ = static_cast<std::uint64_t>(st.st_size);
  } else if (S_ISDIR(st.st_mode)) {
    kind_ = FileKind::kDirectory;
  }
}

Status PosixReadableFile::readAt(std::uint64_t offset, char* buffer, std::size_t size,
                                 std::size_t& got) {
  // Until the kind is known, only a non-empty read from offset 0 can reveal it.
  if (kindKnown_ || offset != 0 || size == 0)
    return PosixReadAt(fd_, path_, offset, buffer, size, got, endAtOpen_);
  got = 0;
  ssize_t n = 0;
  do {
    n = ::pread(fd_, buffer, size, 0);
  } while (n < 0 && errno == EINTR);
  if (n < 0) return FileFailure("Cannot read", path_, errno);
  got = static_cast<std::size_t>(n);
  // 300 bytes for a request of 4096 put the end at 300; a full 4096 may have more behind it.
  if (got > 0 && got < size) {
    kindKnown_ = true;
    kind_ = FileKind::kFile;
    endAtOpen_ = got;
  }
  return Status::Ok();
}

Status PosixReadableFile::size(std::uint64_t& bytes) const {
  return PosixFileSize(fd_, path_, bytes);
}

}  // namespace pw
