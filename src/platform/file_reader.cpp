/*
 * Turns positioned reads into sequential ones by keeping an offset, which either open resets to 0.
 */
#include "platform/file_reader.h"

namespace pw {

Status FileReader::open(FileSystem& files, const std::string& path) {
  path_ = path;
  offset_ = 0;
  return files.openForReading(path, file_);
}

Status FileReader::open(const HeldFile& held) {
  path_ = held.path();
  offset_ = 0;
  return held.openForReading(file_);
}

Status FileReader::read(char* buffer, std::size_t size, std::size_t& got) {
  got = 0;
  if (!file_) return Status::Error("Cannot read " + path_ + ": the file is not open");
  Status s = file_->readAt(offset_, buffer, size, got);
  // Runs on failure too, adding whatever got holds: 100 read at offset 50 gives 150.
  offset_ += got;
  return s;
}

}  // namespace pw
