// A file that one running copy of the program holds at a time: created
// owner-only (0600), never through a link, and kept under an exclusive
// lock (flock) until it is removed or the process ends. A file left at the
// path by a copy that died is removed before the new one is made.
// One thread uses a HeldFile at a time.
#pragma once

#include <sys/types.h>

#include <string>
#include <string_view>

#include "platform/status.h"

namespace pw {

class HeldFile {
 public:
  HeldFile() = default;
  ~HeldFile();  // removes the file when held
  HeldFile(const HeldFile&) = delete;
  HeldFile& operator=(const HeldFile&) = delete;

  enum class Hold {
    kHeld,    // created afresh and empty, and locked
    kBusy,    // another open file holds the lock: another copy of the program
    kFailed,  // error says why (cannot create, a link or a folder in the way)
  };
  // REQUIRES: not held().
  Hold hold(const std::string& path, Status& error);
  bool held() const { return fd_ >= 0; }
  const std::string& path() const { return path_; }

  Status truncate();
  Status append(std::string_view bytes);
  // Deletes the file, then ends the hold; nothing when not held.
  void remove();

 private:
  friend class FileReader;  // reads the held file through its own descriptor
  int fd_ = -1;
  std::string path_;
  off_t size_ = 0;
};

}  // namespace pw
