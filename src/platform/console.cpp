/*
 * Wraps raw descriptor writes and reads so that callers deal in whole pieces of text and lines.
 * OutputStream gathers small writes in a fixed buffer, sends larger ones straight on, and keeps
 * its first error in status_, which its later calls check first. InputLines appends what it reads
 * to buffer_, where at_ marks the start of the next line to hand out. Both repeat a call that a
 * signal interrupted.
 */
#include "platform/console.h"

#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace pw {

bool IsTerminal(int fd) {
  return ::isatty(fd) == 1;
}

// This holds for the whole process, and a program started with exec inherits an ignored signal.
void IgnoreBrokenPipes() {
  ::signal(SIGPIPE, SIG_IGN);
}

OutputStream::OutputStream(int fd, std::size_t bufferBytes)
    : fd_(fd),
      bufferBytes_(bufferBytes),
      // Taken once, not grown by doubling, which copies and holds it twice.
      buffer_(std::make_unique_for_overwrite<char[]>(bufferBytes)) {}

OutputStream::~OutputStream() {
  flush();
}

const Status& OutputStream::write(std::string_view bytes) {
  if (!status_.ok()) return status_;
  if (bytes.size() > bufferBytes_ - buffered_) {
    // What is buffered must go out first, or a large write that bypasses the buffer would overtake
    // it.
    if (!flush().ok()) return status_;
    if (bytes.size() > bufferBytes_) return writeOut(bytes);
  }
  if (!bytes.empty()) std::memcpy(buffer_.get() + buffered_, bytes.data(), bytes.size());
  buffered_ += bytes.size();
  return status_;
}

char* OutputStream::room(std::size_t n) {
  if (!status_.ok()) return nullptr;
  if (n > bufferBytes_ - buffered_ && (!flush().ok() || n > bufferBytes_)) return nullptr;
  char* at = buffer_.get() + buffered_;
  // The bytes count as written before the caller has filled them, so a flush in between would send
  // whatever the buffer held.
  buffered_ += n;
  return at;
}

const Status& OutputStream::flush() {
  if (!status_.ok() || buffered_ == 0) return status_;
  writeOut(std::string_view(buffer_.get(), buffered_));
  buffered_ = 0;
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
    // write may take only part of the bytes; the loop sends the rest.
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return status_;
}

bool InputLines::fill() {
  if (ended_ || !status_.ok()) return false;
  // Lines already handed out are dropped here, once per read, so only an unfinished line is moved
  // to the front.
  if (at_ > 0) {
    buffer_.erase(0, at_);
    at_ = 0;
  }
  char chunk[64 * 1024];
  for (;;) {
    const ssize_t n = ::read(fd_, chunk, sizeof chunk);
    if (n > 0) {
      buffer_.append(chunk, static_cast<std::size_t>(n));
      return true;
    }
    if (n == 0) {
      ended_ = true;
      return false;
    }
    if (errno == EINTR) continue;
    status_ = Status::Error(std::string("Cannot read standard input: ") + std::strerror(errno));
    return false;
  }
}

// Given "ab\r\ncd" and then the end of input, the first call yields "ab" and sets at_ to 4, the
// second yields "cd", and the third returns false.
bool InputLines::next(std::string& line) {
  for (;;) {
    const std::size_t lf = buffer_.find('\n', at_);
    if (lf != std::string::npos) {
      std::size_t end = lf;
      // The test against at_ keeps an empty line from looking at the byte before its start.
      if (end > at_ && buffer_[end - 1] == '\r') --end;
      line.assign(buffer_, at_, end - at_);
      at_ = lf + 1;
      return true;
    }
    if (buffer_.size() - at_ > maxLine_) {
      status_ = Status::Error("A line of standard input is longer than " +
                              std::to_string(maxLine_) + " bytes.");
      return false;
    }
    if (!fill()) {
      if (!status_.ok() || at_ >= buffer_.size()) return false;
      std::size_t end = buffer_.size();
      if (buffer_[end - 1] == '\r') --end;
      line.assign(buffer_, at_, end - at_);
      at_ = buffer_.size();
      return true;
    }
  }
}

}  // namespace pw
