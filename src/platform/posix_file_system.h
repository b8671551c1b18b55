// The real file system: POSIX calls on the paths as given. See
// file_system.h for the contracts.
#pragma once

#include "platform/file_system.h"

namespace pw {

// Implements FileSystem without fields of its own, so an instance carries nothing from call to
// call; the working directory it sets belongs to the whole process. Open files outlive the call in
// the objects handed back through the unique_ptr parameters, which the caller owns. Appendable and
// held files keep a flock while their descriptor is open, and removeUnlessInUse tests for such a
// lock before it deletes.
class PosixFileSystem : public FileSystem {
 public:
  FileKind kindOf(const std::string& path) override;
  FileKind entryKindOf(const std::string& path) override;
  Status currentDirectory(std::string& dir) override;
  Status setCurrentDirectory(const std::string& dir) override;
  Status createDirectory(const std::string& path) override;
  Status createNewFile(const std::string& path) override;
  Status createOwnerOnlyFile(const std::string& path) override;
  Status removeFile(const std::string& path) override;
  Status removeFolder(const std::string& path) override;
  bool removeUnlessInUse(const std::string& path) override;
  Status renameFile(const std::string& from, const std::string& to) override;
  using FileSystem::listFolder;
  // This override alone would hide any other listFolder overloads of the base class, hence the
  // using line. A null keep takes every name but "." and "..".
  Status listFolder(const std::string& dir, std::vector<std::string>& names,
                    bool (*keep)(std::string_view name)) override;
  Status openForReading(const std::string& path, std::unique_ptr<ReadableFile>& file) override;
  // posix_replacement_file.cpp
  Status startReplacing(const std::string& path, ReplacementFile::Links links,
                        std::unique_ptr<ReplacementFile>& file) override;
  // posix_appendable_file.cpp
  Status openForAppending(const std::string& path, std::unique_ptr<AppendableFile>& file) override;
  // posix_held_file.cpp
  HeldFile::Hold hold(const std::string& path, std::unique_ptr<HeldFile>& file,
                      Status& error) override;
  Status holdTemporary(const std::string& target, std::unique_ptr<HeldFile>& file) override;
};

}  // namespace pw
