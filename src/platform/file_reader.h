// Reads a file from its start in whole chunks: every read fills the
// buffer except the one that reaches the end of the file, however the
// system splits the reads. A failing read is reported, never retried.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "platform/file_system.h"

namespace pw {

class FileReader {
 public:
  // Anything at path opens (a folder fails at the first read).
  Status open(FileSystem& files, const std::string& path);
  // The file that held holds, from its start; the hold is not touched.
  Status open(const HeldFile& held);
  const std::string& path() const { return path_; }

  // Up to size bytes into buffer; got is below size only at the end of
  // the file (0 there). The status names the file on failure.
  Status read(char* buffer, std::size_t size, std::size_t& got);

 private:
  std::unique_ptr<ReadableFile> file_;
  std::string path_;
  std::uint64_t offset_ = 0;
};

// The whole plain file at path (a link followed) into bytes. A file of
// more than limit bytes is not read: the message says how large it may be.
// A missing file gives NotFound.
Status ReadWholeFile(FileSystem& files, const std::string& path, std::size_t limit,
                     std::string& bytes);

}  // namespace pw
