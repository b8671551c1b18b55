// Reads a file line by line. A line ends at a line feed; a carriage return
// right before it goes with it. Lines have no length limit; bytes are
// returned as they are (NUL included). Only the current line is held,
// once, beside a read chunk: a line longer than a chunk is measured ahead
// and read into room taken once.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/file_system.h"

namespace pw {

// Opens path for reading when it is a plain file (or a link to one): a
// folder, FIFO or device is refused without waiting for it, and a missing
// file gives NotFound.
Status OpenPlainFile(FileSystem& files, const std::string& path,
                     std::unique_ptr<ReadableFile>& file);
// OpenPlainFile's verdict on a file already open: Ok for a plain file.
// Asked after a first read, it mostly needs no question to the system.
Status CheckPlainFile(const ReadableFile& file);

// The bytes of file from offset to the next line feed (or the end), for
// sizing a long line's room once. A read error ends the measure; the next
// read meets it again.
std::size_t LineLengthAt(ReadableFile& file, std::uint64_t offset);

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
  std::unique_ptr<ReadableFile> file_;
  std::uint64_t offset_ = 0;  // of the next chunk to read
  // A chunk's room, its bytes left as they are until read into: a short
  // file touches only the memory its bytes take.
  std::unique_ptr<char[]> room_;
  std::size_t filled_ = 0;
  std::size_t pos_ = 0;
  bool eof_ = false;
  Status status_;
};

}  // namespace pw
