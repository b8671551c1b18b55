/*
 * Splits a file into lines through one fixed buffer. next() hands out views into that buffer and
 * calls fill() when no complete line is left; fill() moves the unread rest to the front, which is
 * why earlier views lapse.
 */
#include "history/history_lines.h"

#include <cstring>

namespace pw {

namespace {

constexpr std::size_t kBlockBytes = 256 * 1024;
// At most one longest line is left over when fill() runs, so this guarantees room to read more.
static_assert(kBlockBytes > kMaxHistoryLine);

}  // namespace

HistoryLines::HistoryLines(ReadableFile& file, std::uint64_t offset, std::uint64_t firstLine)
    : file_(file), offset_(offset), lineNumber_(firstLine - 1), buffer_(kBlockBytes, '\0') {}

bool HistoryLines::next(std::string_view& line) {
  for (;;) {
    const char* start = buffer_.data() + pos_;
    if (const void* lf = std::memchr(start, '\n', end_ - pos_)) {
      const std::size_t length = static_cast<std::size_t>(static_cast<const char*>(lf) - start);
      line = std::string_view(start, length);
      pos_ += length + 1;
      ++lineNumber_;
      if (length > kMaxHistoryLine) break;
      return true;
    }
    if (end_ - pos_ > kMaxHistoryLine) {
      ++lineNumber_;
      break;
    }
    // Once the file is used up, bytes still waiting are a last line without its LF.
    if (eof_ || !fill()) {
      if (status_.ok() && pos_ < end_) {
        malformed_ = true;
        status_ = Status::Error("line " + std::to_string(lineNumber_ + 1) +
                                " has no line end: the file was cut short or edited");
      }
      return false;
    }
  }
  malformed_ = true;
  status_ = Status::Error("line " + std::to_string(lineNumber_) + " is far too long for a record");
  return false;
}

bool HistoryLines::fill() {
  // What is left of the block moves to its front, and the rest is read.
  std::memmove(buffer_.data(), buffer_.data() + pos_, end_ - pos_);
  end_ -= pos_;
  pos_ = 0;
  std::size_t got = 0;
  status_ = file_.readAt(offset_, buffer_.data() + end_, buffer_.size() - end_, got);
  if (!status_.ok()) return false;
  offset_ += got;
  end_ += got;
  // A read that falls short of the free space marks the end: with 1000 bytes left over, 261144 are
  // asked for.
  if (got < buffer_.size() - (end_ - got)) eof_ = true;
  return got > 0;
}

}  // namespace pw
