#include "platform/line_reader.h"

#include <cerrno>
#include <cstring>

namespace pw {

namespace {

constexpr std::size_t kReadChunk = 64 * 1024;

}  // namespace

Status OpenPlainFile(FileSystem& files, const std::string& path,
                     std::unique_ptr<ReadableFile>& file) {
  std::unique_ptr<ReadableFile> opened;
  if (Status s = files.openForReading(path, opened); !s.ok()) return s;
  if (Status s = CheckPlainFile(*opened); !s.ok()) return s;
  file = std::move(opened);
  return Status::Ok();
}

Status CheckPlainFile(const ReadableFile& file) {
  const FileKind kind = file.kind();
  if (kind == FileKind::kDirectory) return FileFailure("Cannot open", file.path(), EISDIR);
  if (kind != FileKind::kFile)
    return Status::Error("Cannot open " + file.path() + ": it is not a plain file");
  return Status::Ok();
}

std::size_t LineLengthAt(ReadableFile& file, std::uint64_t offset) {
  std::string chunk(kReadChunk, '\0');
  std::size_t length = 0;
  for (;;) {
    std::size_t got = 0;
    if (!file.readAt(offset + length, chunk.data(), chunk.size(), got).ok()) break;
    const void* lf = std::memchr(chunk.data(), '\n', got);
    if (lf != nullptr) {
      length += static_cast<std::size_t>(static_cast<const char*>(lf) - chunk.data());
      break;
    }
    length += got;
    if (got < chunk.size()) break;  // the end
  }
  return length;
}

Status LineReader::open(FileSystem& files, const std::string& path) {
  file_.reset();
  offset_ = 0;
  filled_ = 0;
  pos_ = 0;
  eof_ = false;
  status_ = Status::Ok();
  return OpenPlainFile(files, path, file_);
}

bool LineReader::fill() {
  if (eof_ || !file_) return false;
  if (!room_) room_ = std::make_unique_for_overwrite<char[]>(kReadChunk);
  std::size_t got = 0;
  Status s = file_->readAt(offset_, room_.get(), kReadChunk, got);
  if (!s.ok()) got = 0;
  filled_ = got;
  offset_ += got;
  pos_ = 0;
  if (got == 0) {
    eof_ = true;
    status_ = std::move(s);
    return false;
  }
  return true;
}

bool LineReader::next(std::string& line) {
  if (!file_) return false;
  // The line is built in place from one read chunk at a time, so a line of
  // any length is held once, not once more in the buffer.
  line.clear();
  bool any = false;
  bool sized = false;
  for (;;) {
    if (pos_ == filled_ && !fill()) break;
    any = true;
    const char* from = room_.get() + pos_;
    // NOLINTNEXTLINE(bugprone-not-null-terminated-result): a byte search, not a string
    const auto* lf = static_cast<const char*>(std::memchr(from, '\n', filled_ - pos_));
    if (lf != nullptr) {
      line.append(from, static_cast<std::size_t>(lf - from));
      pos_ += static_cast<std::size_t>(lf - from) + 1;
      if (!line.empty() && line.back() == '\r') line.pop_back();
      return true;
    }
    // A line longer than the chunk: growing it chunk by chunk would copy
    // it at every doubling and hold it nearly twice for a moment, so its
    // room is taken once, for the length measured ahead.
    if (!sized) {
      sized = true;
      line.reserve(filled_ - pos_ + LineLengthAt(*file_, offset_));
    }
    line.append(from, filled_ - pos_);
    pos_ = filled_;
  }
  return any && status_.ok();
}

}  // namespace pw
