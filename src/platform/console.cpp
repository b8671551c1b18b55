#include "platform/console.h"

#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace pw {

bool IsTerminal(int fd) {
  return ::isatty(fd) == 1;
}

void IgnoreBrokenPipes() {
  ::signal(SIGPIPE, SIG_IGN);
}

OutputStream::OutputStream(int fd, std::size_t bufferBytes) : fd_(fd), bufferBytes_(bufferBytes) {}

OutputStream::~OutputStream() {
  flush();
}

const Status& OutputStream::write(std::string_view bytes) {
  if (!status_.ok()) return status_;
  if (buffer_.size() + bytes.size() <= bufferBytes_) {
    buffer_.append(bytes);
    return status_;
  }
  if (!flush().ok()) return status_;
  if (bytes.size() <= bufferBytes_) {
    buffer_.append(bytes);
    return status_;
  }
  return writeOut(bytes);
}

const Status& OutputStream::flush() {
  if (!status_.ok() || buffer_.empty()) return status_;
  writeOut(buffer_);
  buffer_.clear();
  return status_;
}

const Status& OutputStream::writeOut(std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd_, bytes.data(), bytes.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      readerGone_ = errno == EPIPE;
      status_ = Status::Error(std::string("Cannot write the output: ") + std::strerror(errno));
      return status_;
    }
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return status_;
}

}  // namespace pw
