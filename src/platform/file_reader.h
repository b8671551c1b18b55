// Reads a file from its start in whole chunks: every read fills the
// buffer except the one that reaches the end of the file, however the
// system splits the reads. A failing read is reported, never retried.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <string>

#include "platform/status.h"

namespace pw {

class HeldFile;

class FileReader {
 public:
  FileReader() = default;
  ~FileReader();
  FileReader(const FileReader&) = delete;
  FileReader& operator=(const FileReader&) = delete;

  Status open(const std::string& path);
  // The file that held holds, from its start; the hold is not touched.
  Status open(const HeldFile& held);
  const std::string& path() const { return path_; }

  // Up to size bytes into buffer; got is below size only at the end of
  // the file (0 there). The status names the file on failure.
  Status read(char* buffer, std::size_t size, std::size_t& got);

 private:
  void close();
  int fd_ = -1;
  std::string path_;
  off_t offset_ = 0;
};

}  // namespace pw
