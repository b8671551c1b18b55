// A ReadableFile on a POSIX descriptor, which it owns and closes. Shared by
// the real file system's opens and its held files.
#pragma once

#include <cstdint>
#include <string>

#include "platform/file_system.h"

namespace pw {

// pread into buffer until size bytes, the end of the file or end (a file
// offset); got says how many. The status names path.
Status PosixReadAt(int fd, const std::string& path, std::uint64_t offset, char* buffer,
                   std::size_t size, std::size_t& got, std::uint64_t end = UINT64_MAX);

// The size of the plain file open as fd (0 for anything else); the
// status names path when it cannot be told.
Status PosixFileSize(int fd, const std::string& path, std::uint64_t& bytes);

class PosixReadableFile : public ReadableFile {
 public:
  static constexpr std::uint64_t kUnknownEnd = UINT64_MAX;

  // Takes fd over. endAtOpen: a plain file's size when it was opened. A
  // read that reaches it ends there, instead of asking the system once more
  // only to learn that nothing follows; the pages are replaced whole, not
  // grown in place. kUnknownEnd for a file that may be growing.
  PosixReadableFile(int fd, std::string path, FileKind kind, std::uint64_t endAtOpen = kUnknownEnd);
  // Takes fd over, not knowing yet what it is. A first read from the start
  // that stops short of its room is a plain file's whole content (a
  // folder, FIFO or terminal cannot be read at an offset at all), so the
  // kind and the end are known without a question to the system; where the
  // room was filled, or nothing or an error came, kind() asks (fstat). A
  // device that gives fewer bytes than asked would pass for a plain file.
  // Learning them writes to the object: one thread at a time.
  PosixReadableFile(int fd, std::string path);
  ~PosixReadableFile() override;
  PosixReadableFile(const PosixReadableFile&) = delete;
  PosixReadableFile& operator=(const PosixReadableFile&) = delete;

  const std::string& path() const override { return path_; }
  FileKind kind() const override;
  Status readAt(std::uint64_t offset, char* buffer, std::size_t size, std::size_t& got) override;
  Status size(std::uint64_t& bytes) const override;

 private:
  // Both learnt late, as kind() is const.
  void learnKind() const;

  int fd_;
  std::string path_;
  mutable bool kindKnown_ = true;
  mutable FileKind kind_;
  mutable std::uint64_t endAtOpen_;
};

}  // namespace pw
