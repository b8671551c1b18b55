// Standard output and standard error of a command run from a shell or a
// script: whether one is a terminal, and a writer that says when the
// reader has gone instead of ending the process.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/status.h"

namespace pw {

inline constexpr int kStandardInput = 0;
inline constexpr int kStandardOutput = 1;
inline constexpr int kStandardError = 2;

bool IsTerminal(int fd);

// Writes to a pipe whose reader has gone then fail with EPIPE (see
// OutputStream::readerGone) instead of ending the process by SIGPIPE.
void IgnoreBrokenPipes();

// Writes bytes to a file descriptor it does not own. Buffered up to
// bufferBytes (0 writes every call at once). After the first failure
// every call fails with the same status and writes nothing more. One
// thread at a time.
class OutputStream {
 public:
  explicit OutputStream(int fd, std::size_t bufferBytes = 64 * 1024);
  // Flushes; a failure then goes unreported.
  ~OutputStream();
  OutputStream(const OutputStream&) = delete;
  OutputStream& operator=(const OutputStream&) = delete;

  // The stream's status (Ok, or its first failure); it lasts as long as
  // the stream, so that a write per line copies nothing.
  const Status& write(std::string_view bytes);
  const Status& flush();
  // Room for n bytes at the end of what is buffered, for the caller to
  // fill at once before any other call: a line written in parts, without
  // putting it together first. Null after a failure or where n bytes do
  // not fit in the buffer (write them with write then).
  char* room(std::size_t n);
  // The failure was a pipe whose reader has gone (such as head after its
  // first lines): nothing to tell anyone about.
  bool readerGone() const { return readerGone_; }

 private:
  const Status& writeOut(std::string_view bytes);

  int fd_;
  std::size_t bufferBytes_;
  // Not a string: room() must not fill what the caller fills next.
  std::unique_ptr<char[]> buffer_;
  std::size_t buffered_ = 0;
  Status status_;
  bool readerGone_ = false;
};

// The lines of a file descriptor it does not own (standard input, a
// pipe), one at a time: a line ends at a line feed, a carriage return
// before it goes with it, and a last line without one still counts. A line
// longer than maxLine ends the reading with an error. One thread at a time.
class InputLines {
 public:
  explicit InputLines(int fd, std::size_t maxLine = 1 << 20) : fd_(fd), maxLine_(maxLine) {}

  // The next line; false at the end or after a failure (see status()).
  bool next(std::string& line);
  // Ok, or why the reading ended early.
  const Status& status() const { return status_; }

 private:
  bool fill();

  int fd_;
  std::size_t maxLine_;
  std::string buffer_;
  std::size_t at_ = 0;
  bool ended_ = false;
  Status status_;
};

}  // namespace pw
