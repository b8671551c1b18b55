// A ReadableFile on a POSIX descriptor, which it owns and closes. Shared by
// the real file system's opens and its held files.
#pragma once

#include <cstdint>
#include <string>

#include "platform/file_system.h"

namespace pw {

class PosixReadableFile : public ReadableFile {
 public:
  static constexpr std::uint64_t kUnknownEnd = UINT64_MAX;

  // Takes fd over. endAtOpen: a plain file's size when it was opened. A
  // read that reaches it ends there, instead of asking the system once more
  // only to learn that nothing follows; the pages are replaced whole, not
  // grown in place. kUnknownEnd for a file that may be growing.
  PosixReadableFile(int fd, std::string path, FileKind kind, std::uint64_t endAtOpen = kUnknownEnd);
  ~PosixReadableFile() override;
  PosixReadableFile(const PosixReadableFile&) = delete;
  PosixReadableFile& operator=(const PosixReadableFile&) = delete;

  const std::string& path() const override { return path_; }
  FileKind kind() const override { return kind_; }
  Status readAt(std::uint64_t offset, char* buffer, std::size_t size, std::size_t& got) override;

 private:
  int fd_;
  std::string path_;
  FileKind kind_;
  std::uint64_t endAtOpen_;
};

}  // namespace pw
