// The file-system double: the real file system, except for the failures a
// test arms, which come as the system would give them, with the message of
// the real one. For what cannot be made for real, or not for every user:
// a disk that fills at a given write, a rename that is refused, a read
// error, a file that even root may not open. Safe from several threads.
#pragma once

#include <map>
#include <mutex>
#include <string>
#include <utility>

#include "platform/posix_file_system.h"

namespace pw::test {

class FaultyFileSystem : public FileSystem {
 public:
  enum class Op {
    kOpen,    // openForReading and openForAppending of the path
    kRead,    // every read of a file opened at the path
    kCreate,  // the temporary of a replacement of the path, createNewFile, createOwnerOnlyFile,
              // hold, holdTemporary (of the target)
    kWrite,   // the writes to a replacement of the path, to a held file and the appends
    kRename,  // the commit of a replacement of the path
  };

  // From now on op on path (as the caller names it) fails with errno error;
  // error 0 lets it succeed again.
  void fail(Op op, const std::string& path, int error);
  // How often an armed failure was met.
  int failures() const;

  FileKind kindOf(const std::string& path) override { return real_.kindOf(path); }
  FileKind entryKindOf(const std::string& path) override { return real_.entryKindOf(path); }
  Status currentDirectory(std::string& dir) override { return real_.currentDirectory(dir); }
  Status setCurrentDirectory(const std::string& dir) override {
    return real_.setCurrentDirectory(dir);
  }
  Status createDirectory(const std::string& path) override { return real_.createDirectory(path); }
  Status createNewFile(const std::string& path) override;
  Status createOwnerOnlyFile(const std::string& path) override;
  Status removeFile(const std::string& path) override { return real_.removeFile(path); }
  Status removeFolder(const std::string& path) override { return real_.removeFolder(path); }
  bool removeUnlessInUse(const std::string& path) override { return real_.removeUnlessInUse(path); }
  Status renameFile(const std::string& from, const std::string& to) override {
    return real_.renameFile(from, to);
  }
  using FileSystem::listFolder;
  Status listFolder(const std::string& dir, std::vector<std::string>& names,
                    bool (*keep)(std::string_view name)) override {
    return real_.listFolder(dir, names, keep);
  }
  Status openForReading(const std::string& path, std::unique_ptr<ReadableFile>& file) override;
  Status startReplacing(const std::string& path, ReplacementFile::Links links,
                        std::unique_ptr<ReplacementFile>& file) override;
  Status openForAppending(const std::string& path, std::unique_ptr<AppendableFile>& file) override;
  HeldFile::Hold hold(const std::string& path, std::unique_ptr<HeldFile>& file,
                      Status& error) override;
  Status holdTemporary(const std::string& target, std::unique_ptr<HeldFile>& file) override;

  // The errno armed for op on path, 0 when none; counts the failure.
  int armed(Op op, const std::string& path);

 private:
  PosixFileSystem real_;
  mutable std::mutex mutex_;
  std::map<std::pair<Op, std::string>, int> armed_;
  int failures_ = 0;
};

}  // namespace pw::test
