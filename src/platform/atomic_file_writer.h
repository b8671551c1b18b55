// Writes a file beside its target under a temporary name and renames it
// over the target on commit(), so the target is either the old file or the
// whole new one: a ReplacementFile of the given FileSystem, with the calls
// of a file that may not be open. Destroying an uncommitted writer removes
// the temporary.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/file_system.h"

namespace pw {

class AtomicFileWriter {
 public:
  using Sync = ReplacementFile::Sync;
  using Links = ReplacementFile::Links;

  // A link at targetPath is followed or replaced as links says
  // (file_system.h).
  Status open(FileSystem& files, const std::string& targetPath, Links links);
  Status write(std::string_view bytes);
  // Flushes, syncs as asked and renames over the target.
  Status commit(Sync sync = Sync::kToDisk);
  // Removes the temporary; the target stays as it was.
  void abort() { file_.reset(); }

 private:
  Status notOpen() const;
  std::string target_;
  std::unique_ptr<ReplacementFile> file_;
};

// The whole of contents into path, atomically, synced to disk.
Status WriteFileAtomically(FileSystem& files, const std::string& path,
                           AtomicFileWriter::Links links, std::string_view contents);

}  // namespace pw
