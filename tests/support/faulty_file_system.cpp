/*
 * Passes file operations on to a real file system unless a test has armed an errno for that
 * operation and path. The methods that open, replace, append or hold wrap the real object they
 * receive in a Faulty class of the same interface, so that later reads, writes and commits ask
 * armed() again before they reach the disk. The wrappers keep a reference to the FaultyFileSystem
 * that made them, which therefore has to outlive them. The table of failures and their count are
 * guarded by one mutex, so a test can arm a failure while files are already open.
 */
#include "support/faulty_file_system.h"

namespace pw::test {

namespace {

using Op = FaultyFileSystem::Op;

class FaultyReadableFile : public ReadableFile {
 public:
  FaultyReadableFile(FaultyFileSystem& files, std::unique_ptr<ReadableFile> real)
      : files_(files), real_(std::move(real)) {}
  const std::string& path() const override { return real_->path(); }
  FileKind kind() const override { return real_->kind(); }
  Status readAt(std::uint64_t offset, char* buffer, std::size_t size, std::size_t& got) override {
    // Cleared first, so a read that fails here reports no bytes rather than a count left from an
    // earlier call.
    got = 0;
    if (int error = files_.armed(Op::kRead, path()))
      return FileFailure("Cannot read", path(), error);
    return real_->readAt(offset, buffer, size, got);
  }
  Status size(std::uint64_t& bytes) const override { return real_->size(bytes); }

 private:
  FaultyFileSystem& files_;
  std::unique_ptr<ReadableFile> real_;
};

// Keeps the caller's path beside the real object: path_ is the key for armed(), while the failure
// message names target(). The key stays the one the caller used even where the two names differ.
class FaultyReplacementFile : public ReplacementFile {
 public:
  FaultyReplacementFile(FaultyFileSystem& files, std::string path,
                        std::unique_ptr<ReplacementFile> real)
      : files_(files), path_(std::move(path)), real_(std::move(real)) {}
  const std::string& target() const override { return real_->target(); }
  Status write(std::string_view bytes) override {
    if (int error = files_.armed(Op::kWrite, path_))
      return FileFailure("Cannot write", target(), error);
    return real_->write(bytes);
  }
  Status commit(Sync sync) override {
    if (int error = files_.armed(Op::kRename, path_)) {
      // As a refused rename: the temporary goes, the target stays.
      const std::string target = real_->target();
      // The target's name was copied above because target() returns a reference, which may point
      // into the object destroyed here.
      real_.reset();
      return FileFailure("Cannot write", target, error);
    }
    // real_ is empty after a refused commit; a commit repeated once the failure is disarmed gets
    // an error here instead of a null dereference.
    return real_ ? real_->commit(sync)
                 : Status::Error("Cannot write " + path_ + ": the file is not open");
  }

 private:
  FaultyFileSystem& files_;
  std::string path_;
  std::unique_ptr<ReplacementFile> real_;
};

class FaultyAppendableFile : public AppendableFile {
 public:
  FaultyAppendableFile(FaultyFileSystem& files, std::unique_ptr<AppendableFile> real)
      : files_(files), real_(std::move(real)) {}
  const std::string& path() const override { return real_->path(); }
  FileKind kind() const override { return real_->kind(); }
  Status size(std::uint64_t& bytes) const override { return real_->size(bytes); }
  Status readAt(std::uint64_t offset, char* buffer, std::size_t size, std::size_t& got) override {
    got = 0;
    if (int error = files_.armed(Op::kRead, path()))
      return FileFailure("Cannot read", path(), error);
    return real_->readAt(offset, buffer, size, got);
  }
  // As a disk that fills before the write: nothing of bytes is written.
  Status append(std::string_view bytes, Sync sync) override {
    if (int error = files_.armed(Op::kWrite, path()))
      return FileFailure("Cannot write", path(), error);
    return real_->append(bytes, sync);
  }

 private:
  FaultyFileSystem& files_;
  std::unique_ptr<AppendableFile> real_;
};

// Truncating and removing go straight to the real file, so cleanup after an armed write failure
// still takes place on disk.
class FaultyHeldFile : public HeldFile {
 public:
  FaultyHeldFile(FaultyFileSystem& files, std::unique_ptr<HeldFile> real)
      : files_(files), real_(std::move(real)) {}
  const std::string& path() const override { return real_->path(); }
  Status truncate() override { return real_->truncate(); }
  Status append(std::string_view bytes) override {
    if (int error = files_.armed(Op::kWrite, path()))
      return FileFailure("Cannot write", path(), error);
    return real_->append(bytes);
  }
  Status openForReading(std::unique_ptr<ReadableFile>& file) const override {
    Status s = real_->openForReading(file);
    // A reader taken from a held file is wrapped too, so that kRead failures reach it; kOpen is
    // not asked on this way in.
    if (file) file = std::make_unique<FaultyReadableFile>(files_, std::move(file));
    return s;
  }
  bool isReachedBy(const std::string& path) const override { return real_->isReachedBy(path); }
  void remove() override { real_->remove(); }

 private:
  FaultyFileSystem& files_;
  std::unique_ptr<HeldFile> real_;
};

}  // namespace

// An entry stays until error 0 erases it, so the failure repeats. After fail(Op::kWrite, "a",
// ENOSPC) two writes to "a" both fail and failures() rises by 2; fail(Op::kWrite, "a", 0) lets the
// third through and leaves the count as it is.
void FaultyFileSystem::fail(Op op, const std::string& path, int error) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (error == 0)
    armed_.erase({op, path});
  else
    armed_[{op, path}] = error;
}

int FaultyFileSystem::failures() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return failures_;
}

// Counts as well as looks up, so a caller asks once per operation and keeps the result. Paths are
// compared as text: a failure armed for "a" is not met through "./a".
int FaultyFileSystem::armed(Op op, const std::string& path) {
  std::lock_guard<std::mutex> lock(mutex_);
  auto it = armed_.find({op, path});
  if (it == armed_.end()) return 0;
  ++failures_;
  return it->second;
}

Status FaultyFileSystem::createNewFile(const std::string& path) {
  // Returns before the real call, so an armed failure creates nothing on disk.
  if (int error = armed(Op::kCreate, path)) return FileFailure("Cannot create", path, error);
  return real_.createNewFile(path);
}

Status FaultyFileSystem::createOwnerOnlyFile(const std::string& path) {
  if (int error = armed(Op::kCreate, path)) return FileFailure("Cannot create", path, error);
  return real_.createOwnerOnlyFile(path);
}

Status FaultyFileSystem::openForReading(const std::string& path,
                                        std::unique_ptr<ReadableFile>& file) {
  // Emptied before the check, so the caller is not left with an earlier file when the open fails.
  file.reset();
  if (int error = armed(Op::kOpen, path)) return FileFailure("Cannot open", path, error);
  Status s = real_.openForReading(path, file);
  // Wrapped only if the real call delivered a file; its status goes back unchanged either way.
  if (file) file = std::make_unique<FaultyReadableFile>(*this, std::move(file));
  return s;
}

Status FaultyFileSystem::startReplacing(const std::string& path, ReplacementFile::Links links,
                                        std::unique_ptr<ReplacementFile>& file) {
  file.reset();
  // kCreate covers only the start of the replacement; the wrapper asks for kWrite and kRename
  // itself, under the same path.
  if (int error = armed(Op::kCreate, path)) return FileFailure("Cannot write", path, error);
  Status s = real_.startReplacing(path, links, file);
  if (file) file = std::make_unique<FaultyReplacementFile>(*this, path, std::move(file));
  return s;
}

Status FaultyFileSystem::openForAppending(const std::string& path,
                                          std::unique_ptr<AppendableFile>& file) {
  file.reset();
  if (int error = armed(Op::kOpen, path)) return FileFailure("Cannot write", path, error);
  Status s = real_.openForAppending(path, file);
  if (file) file = std::make_unique<FaultyAppendableFile>(*this, std::move(file));
  return s;
}

HeldFile::Hold FaultyFileSystem::hold(const std::string& path, std::unique_ptr<HeldFile>& file,
                                      Status& error) {
  file.reset();
  if (int armedError = armed(Op::kCreate, path)) {
    // The errno has a name of its own here because error is the caller's Status, which carries the
    // message that goes with kFailed.
    error = FileFailure("Cannot create", path, armedError);
    return HeldFile::Hold::kFailed;
  }
  HeldFile::Hold held = real_.hold(path, file, error);
  if (file) file = std::make_unique<FaultyHeldFile>(*this, std::move(file));
  return held;
}

Status FaultyFileSystem::holdTemporary(const std::string& target, std::unique_ptr<HeldFile>& file) {
  file.reset();
  // Asked under target, the name the caller knows; later appends are looked up under the path()
  // that the held file reports.
  if (int armedError = armed(Op::kCreate, target))
    return FileFailure("Cannot create", target, armedError);
  Status held = real_.holdTemporary(target, file);
  if (file) file = std::make_unique<FaultyHeldFile>(*this, std::move(file));
  return held;
}

}  // namespace pw::test
