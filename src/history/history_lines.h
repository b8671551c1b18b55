// The lines of a price history file, read in large blocks and handed out
// as views: every line must end in LF. One thread; the file must outlive
// the reader.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/file_system.h"

namespace pw {

// No record comes near this; a longer line is no record of ours, and is
// not read into memory whole.
inline constexpr std::size_t kMaxHistoryLine = 64 * 1024;

class HistoryLines {
 public:
  // Reads file from offset on; line numbers count from firstLine.
  explicit HistoryLines(ReadableFile& file, std::uint64_t offset = 0, std::uint64_t firstLine = 1);

  // The next line without its LF, valid until the next call; false at the
  // end or on a failure (see status()).
  bool next(std::string_view& line);
  // The number of the line next() returned last.
  std::uint64_t lineNumber() const { return lineNumber_; }
  // Ok at the end of a whole file; else a read error (naming the file), or
  // with malformed() a line longer than kMaxHistoryLine or a last line
  // without its LF (cut short), naming the line.
  const Status& status() const { return status_; }
  bool malformed() const { return malformed_; }

 private:
  bool fill();

  ReadableFile& file_;
  std::uint64_t offset_;
  std::uint64_t lineNumber_;
  std::string buffer_;
  std::size_t pos_ = 0;
  std::size_t end_ = 0;
  bool eof_ = false;
  bool malformed_ = false;
  Status status_;
};

}  // namespace pw
