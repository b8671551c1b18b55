#include "platform/posix_readable_file.h"

#include <unistd.h>

#include <cerrno>

namespace pw {

PosixReadableFile::PosixReadableFile(int fd, std::string path, FileKind kind,
                                     std::uint64_t endAtOpen)
    : fd_(fd), path_(std::move(path)), kind_(kind), endAtOpen_(endAtOpen) {}

PosixReadableFile::~PosixReadableFile() {
  ::close(fd_);
}

Status PosixReadableFile::readAt(std::uint64_t offset, char* buffer, std::size_t size,
                                 std::size_t& got) {
  got = 0;
  while (got < size) {
    // pread: a descriptor shared with a hold keeps its own position.
    const ssize_t n = ::pread(fd_, buffer + got, size - got, static_cast<off_t>(offset + got));
    if (n < 0) {
      if (errno == EINTR) continue;
      return FileFailure("Cannot read", path_, errno);
    }
    if (n == 0) break;
    got += static_cast<std::size_t>(n);
    if (offset + got >= endAtOpen_) break;
  }
  return Status::Ok();
}

}  // namespace pw
