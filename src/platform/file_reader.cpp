#include "platform/file_reader.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "platform/files.h"
#include "platform/held_file.h"

namespace pw {

FileReader::~FileReader() {
  close();
}

void FileReader::close() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  offset_ = 0;
}

Status FileReader::open(const std::string& path) {
  close();
  path_ = path;
  // O_NONBLOCK: a FIFO at the path must not hang the open.
  fd_ = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd_ < 0) return Status::Error("Cannot open " + path + ": " + ErrnoText(errno));
  return Status::Ok();
}

Status FileReader::open(const HeldFile& held) {
  close();
  path_ = held.path_;
  if (held.fd_ < 0) return Status::Error("Cannot read " + path_ + ": the file is not held");
  fd_ = ::fcntl(held.fd_, F_DUPFD_CLOEXEC, 0);
  if (fd_ < 0) return Status::Error("Cannot read " + path_ + ": " + ErrnoText(errno));
  return Status::Ok();
}

Status FileReader::read(char* buffer, std::size_t size, std::size_t& got) {
  got = 0;
  if (fd_ < 0) return Status::Error("Cannot read " + path_ + ": the file is not open");
  while (got < size) {
    // pread: a descriptor shared with a hold keeps its own position.
    ssize_t n = ::pread(fd_, buffer + got, size - got, offset_);
    if (n < 0) {
      if (errno == EINTR) continue;
      return Status::Error("Cannot read " + path_ + ": " + ErrnoText(errno));
    }
    if (n == 0) break;
    got += static_cast<std::size_t>(n);
    offset_ += n;
  }
  return Status::Ok();
}

}  // namespace pw
