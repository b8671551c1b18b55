#include "platform/file_reader.h"

#include <algorithm>

#include "platform/line_reader.h"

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

Status ReadWholeFile(FileSystem& files, const std::string& path, std::size_t limit,
                     std::string& bytes) {
  bytes.clear();
  std::unique_ptr<ReadableFile> file;
  if (Status s = OpenPlainFile(files, path, file); !s.ok()) return s;
  // Small files are the most: the room grows from 16 KB as they prove
  // larger, instead of being cleared for a large one each time.
  std::size_t chunk = 16 * 1024;
  for (;; chunk = std::min<std::size_t>(chunk * 2, 8u << 20)) {
    const std::size_t old = bytes.size();
    // One byte past the limit tells a file of exactly limit bytes from a
    // larger one.
    const std::size_t want = std::min(chunk, limit + 1 - old);
    bytes.resize(old + want);
    std::size_t got = 0;
    Status s = file->readAt(old, bytes.data() + old, want, got);
    bytes.resize(old + got);
    if (!s.ok()) return s;
    if (bytes.size() > limit) {
      bytes.clear();
      return Status::Error("Cannot read " + path + ": it is larger than " +
                           std::to_string(limit >> 20) + " MB");
    }
    if (got < want) return Status::Ok();
  }
}

}  // namespace pw
