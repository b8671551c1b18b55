// The headlines that "pellwick headlines --new" printed, kept in seen.txt
// in the WorkDir (kSeenHeadlinesFile) so that a later run prints only the
// others. A headline is known by its article address, or by its display
// text where it has none. The file is the program's own: one key a line
// (LF), oldest first, at most the last kSeenHeadlinesKept, replaced whole
// and atomically. One thread at a time.
#pragma once

#include <cstddef>
#include <deque>
#include <string>
#include <string_view>
#include <unordered_set>

#include "extract/headline_scan.h"
#include "platform/file_system.h"

namespace pw {

inline constexpr std::size_t kSeenHeadlinesKept = 100000;

// The address, or the text when the address is empty.
std::string_view HeadlineKey(const HeadlineEntry& entry);

class SeenHeadlines {
 public:
  // Reads the file's keys; a missing file has none. Anything but a plain
  // file there, or a read error, is a failure, and nothing may be
  // printed as new then: the file would be written over.
  Status load(FileSystem& files, const std::string& path);
  // True when key is neither in the file nor marked before; it is marked.
  bool markNew(std::string_view key);
  // Keys marked since load().
  std::size_t marked() const { return keys_.size() - loaded_; }
  // Replaces path with the file's keys and the marked ones after them, the
  // last kSeenHeadlinesKept; a link there is replaced, never followed.
  Status save(FileSystem& files, const std::string& path) const;

 private:
  // Loaded, then marked; a deque, so that the views in known_ stay valid.
  std::deque<std::string> keys_;
  std::size_t loaded_ = 0;
  std::unordered_set<std::string_view> known_;
};

}  // namespace pw
