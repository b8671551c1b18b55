// A ReadableFile on a POSIX descriptor, which it owns and closes. Shared by
// the real file system's opens and its held files.
#pragma once

#include <string>

#include "platform/file_system.h"

namespace pw {

class PosixReadableFile : public ReadableFile {
 public:
  // Takes fd over.
  PosixReadableFile(int fd, std::string path, FileKind kind);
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
};

}  // namespace pw
