// Reads a file line by line. A line ends at a line feed; a carriage return
// right before it goes with it. Lines have no length limit; bytes are
// returned as they are (NUL included). Only the current line is held,
// once, beside two read chunks: a line longer than a chunk is measured
// ahead and read into room taken once.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/file_system.h"

namespace pw {

class LineReader {
 public:
  // Only a plain file (or a link to one) opens; a FIFO or a device is
  // refused without waiting for it, and a missing file gives NotFound.
  Status open(FileSystem& files, const std::string& path);
  // False at the end of the file or on a read error (see status()). A last
  // line without a line feed is still returned.
  bool next(std::string& line);
  // Ok, or the read error that ended next(), naming the file.
  const Status& status() const { return status_; }

 private:
  bool fill();
  // The bytes from offset_ to the next line feed (or the end).
  std::size_t lengthAhead();
  std::unique_ptr<ReadableFile> file_;
  std::uint64_t offset_ = 0;  // of the next chunk to read
  std::string scratch_;       // lengthAhead()'s chunk
  std::string buffer_;
  std::size_t pos_ = 0;
  bool eof_ = false;
  Status status_;
};

}  // namespace pw
