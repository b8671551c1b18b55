/*
 * Passes the calls on to the ReplacementFile that open() obtains, and answers with an error when
 * there is none.
 */
#include "platform/atomic_file_writer.h"

namespace pw {

Status AtomicFileWriter::open(FileSystem& files, const std::string& targetPath, Links links) {
  abort();
  // Set before the attempt, so that notOpen() can name the file even if opening fails.
  target_ = targetPath;
  Status s = files.startReplacing(targetPath, links, file_);
  if (file_) target_ = file_->target();
  return s;
}

Status AtomicFileWriter::notOpen() const {
  return Status::Error("Cannot write " + target_ + ": the file is not open");
}

Status AtomicFileWriter::write(std::string_view bytes) {
  return file_ ? file_->write(bytes) : notOpen();
}

Status AtomicFileWriter::commit(Sync sync) {
  if (!file_) return notOpen();
  Status s = file_->commit(sync);
  // Dropped whether or not the commit succeeded, so a later write or commit gets notOpen() until
  // the next open().
  file_.reset();
  return s;
}

Status WriteFileAtomically(FileSystem& files, const std::string& path,
                           AtomicFileWriter::Links links, std::string_view contents) {
  AtomicFileWriter writer;
  Status s = writer.open(files, path, links);
  if (s.ok()) s = writer.write(contents);
  if (s.ok()) s = writer.commit();
  return s;
}

}  // namespace pw
