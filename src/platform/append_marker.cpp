/*
 * Reads the size noted beside a file and can present that file as ending there.
 * InterruptedAppendSize looks for the note and passes its bytes to ParseAppendMarker, which takes
 * digits closed by a line feed, as AppendMarkerText writes them. LimitedReadableFile then takes
 * over a file and clips both its reads and its reported size.
 */
#include "platform/append_marker.h"

#include <algorithm>
#include <charconv>

namespace pw {

namespace {

class LimitedFile : public ReadableFile {
 public:
  LimitedFile(std::unique_ptr<ReadableFile> file, std::uint64_t size)
      : file_(std::move(file)), size_(size) {}
  const std::string& path() const override { return file_->path(); }
  FileKind kind() const override { return file_->kind(); }
  Status readAt(std::uint64_t offset, char* buffer, std::size_t size, std::size_t& got) override {
    got = 0;
    if (offset >= size_) return Status::Ok();
    // The check above keeps size_ - offset from wrapping. With size_ 100, a read of 32 bytes at
    // offset 90 asks the inner file for 10.
    const auto room = static_cast<std::size_t>(std::min<std::uint64_t>(size, size_ - offset));
    return file_->readAt(offset, buffer, room, got);
  }
  Status size(std::uint64_t& bytes) const override {
    if (Status s = file_->size(bytes); !s.ok()) return s;
    bytes = std::min(bytes, size_);
    return Status::Ok();
  }

 private:
  std::unique_ptr<ReadableFile> file_;
  std::uint64_t size_;
};

}  // namespace

std::string AppendMarkerText(std::uint64_t size) {
  return std::to_string(size) + "\n";
}

std::optional<std::uint64_t> ParseAppendMarker(std::string_view text) {
  // The line feed shows that the note was written to its end: without this test, 1234 cut to 12
  // would pass for a smaller size.
  if (text.empty() || text.back() != '\n') return std::nullopt;
  text.remove_suffix(1);
  std::uint64_t size = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), size);
  if (error != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
  return size;
}

std::optional<std::uint64_t> InterruptedAppendSize(FileSystem& files, const std::string& path) {
  const std::string marker = path + kAppendMarkerSuffix;
  if (files.entryKindOf(marker) != FileKind::kFile) return std::nullopt;
  std::unique_ptr<ReadableFile> file;
  if (!files.openForReading(marker, file).ok()) return std::nullopt;
  // The largest 64-bit size has 20 digits, so with its line feed it takes 21 of these bytes.
  char text[32];
  std::size_t got = 0;
  if (!file->readAt(0, text, sizeof text, got).ok()) return std::nullopt;
  return ParseAppendMarker(std::string_view(text, got));
}

std::unique_ptr<ReadableFile> LimitedReadableFile(std::unique_ptr<ReadableFile> file,
                                                  std::uint64_t size) {
  return std::make_unique<LimitedFile>(std::move(file), size);
}

}  // namespace pw
