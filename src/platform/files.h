// Plain-file helpers of the logic layer: existence tests, a line reader
// that streams a file of any line length, and atomic replacement.
#pragma once

#include <cstdio>
#include <functional>
#include <string>
#include <string_view>

#include "platform/status.h"

namespace pw {

// The directory separator of this platform.
inline constexpr char kPathSeparator = '/';

bool FileExists(const std::string& path);  // a regular file (or link to one)
bool DirectoryExists(const std::string& path);
// Anything at all at path, a link followed to what it names.
bool PathExists(const std::string& path);
// Creates one directory; an existing one is fine.
Status CreateDirectory(const std::string& path);
// Deletes a file; the result tells whether it was there and went.
bool DeleteFile(const std::string& path);
// The process's current directory, or empty when it cannot be read.
std::string CurrentDirectory();
// The same, or why it cannot be read (a folder deleted since, say).
Status ReadCurrentDirectory(std::string& dir);
// The text of errno for messages.
std::string ErrnoText(int error);

// Reads a file line by line. A line ends at a line feed; a carriage return
// right before it goes with it. Lines have no length limit; bytes are
// returned as they are (NUL included). Only the current line is held,
// once, beside two read chunks: a line longer than a chunk is measured
// ahead and read into room taken once.
class LineReader {
 public:
  LineReader() = default;
  ~LineReader();
  LineReader(const LineReader&) = delete;
  LineReader& operator=(const LineReader&) = delete;

  // Only a plain file (or a link to one) opens; a FIFO or a device is
  // refused without waiting for it.
  Status open(const std::string& path);
  // False at the end of the file or on a read error (see status()). A last
  // line without a line feed is still returned.
  bool next(std::string& line);
  // Ok, or the read error that ended next(), naming the file.
  const Status& status() const { return status_; }

 private:
  bool fill();
  // The bytes from the file position to the next line feed (or the end);
  // the position is kept.
  std::size_t lengthAhead();
  std::string path_;
  std::string scratch_;  // lengthAhead()'s chunk
  std::FILE* file_ = nullptr;
  std::string buffer_;
  std::size_t pos_ = 0;
  bool eof_ = false;
  Status status_;
};

// Writes a file beside its target under a temporary name and renames it
// over the target on commit(), so the target is either the old file or the
// whole new one. Destroying an uncommitted writer removes the temporary.
// A target that is a link stays one: the file it names is replaced, and
// the temporary is written beside that file.
class AtomicFileWriter {
 public:
  AtomicFileWriter() = default;
  ~AtomicFileWriter();
  AtomicFileWriter(const AtomicFileWriter&) = delete;
  AtomicFileWriter& operator=(const AtomicFileWriter&) = delete;

  Status open(const std::string& targetPath);
  Status write(std::string_view bytes);
  // kToDisk: the new file is on the disk before it replaces the target.
  // kNone: the target is still replaced whole, but a power failure soon
  // after may leave it empty; for files that are fetched again anyway.
  enum class Sync { kToDisk, kNone };
  // Flushes, syncs as asked and renames over the target.
  Status commit(Sync sync = Sync::kToDisk);
  // Removes the temporary; the target stays as it was.
  void abort();

 private:
  std::string target_;
  std::string tempPath_;
  int fd_ = -1;
};

// The whole of contents into path, atomically.
Status WriteFileAtomically(const std::string& path, std::string_view contents);

// Removes the leftovers of rewrites that never finished (a kill, a power
// failure): the plain files in dir named exactly as AtomicFileWriter
// names its temporaries, <target>.tmp and eight lower-case hex digits,
// whose target name ours() accepts. Nothing else is touched. Returns how
// many went; a folder that cannot be listed gives 0.
int RemoveLeftoverTemporaries(const std::string& dir,
                              const std::function<bool(std::string_view target)>& ours);

}  // namespace pw
