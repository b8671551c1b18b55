// The file-system seam: every file the program reads, writes, deletes or
// looks at goes through a FileSystem, handed to the commands in Services and
// to the logic as a parameter. PosixFileSystem is the real one; the tests
// have a double that fails a given read, write or rename as the system
// would (tests/support/faulty_file_system.h).
//
// A FileSystem may be used from several threads at once; each file object
// it hands out by one thread at a time. Every failure comes back as a
// Status whose message names the file; a path with nothing at it (or with a
// folder missing on the way) gives a NotFound status.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/status.h"

namespace pw {

// The directory separator of this platform.
inline constexpr char kPathSeparator = '/';

enum class FileKind {
  kMissing,    // nothing there, or it cannot be looked at
  kFile,       // a plain file
  kDirectory,  // a folder
  kOther,      // a FIFO, a device, a socket; or, where links are not followed, a link
};

// A file open for reading. Reads never move a shared position, so one open
// file may be read at any offset.
class ReadableFile {
 public:
  virtual ~ReadableFile() = default;
  virtual const std::string& path() const = 0;
  // What was opened, a link followed to what it names.
  virtual FileKind kind() const = 0;
  // Up to size bytes from offset into buffer; got is below size only at the
  // end of the file (0 there). A failing read is reported, never retried.
  virtual Status readAt(std::uint64_t offset, char* buffer, std::size_t size, std::size_t& got) = 0;
  // Its size now, in bytes (0 for what is not a plain file).
  virtual Status size(std::uint64_t& bytes) const = 0;
};

// The new contents of a file, written beside it under a temporary name and
// renamed over it on commit(), so the file is either the old one or the
// whole new one. The temporary is held from the moment it has its name
// until it is renamed or removed, so that no copy of the program takes it
// for a leftover (removeUnlessInUse). Destroying an uncommitted
// replacement removes the temporary and leaves the file as it was.
class ReplacementFile {
 public:
  // kToDisk: the new file is on the disk before it replaces the old one.
  // kNone: the file is still replaced whole, but a power failure soon after
  // may leave it empty; for files that are fetched again anyway.
  enum class Sync { kToDisk, kNone };
  // What a link at the path of a replacement stands for.
  enum class Links {
    // The file it names (links followed to the end) is replaced, its
    // temporary written beside that file, and the link stays: for the
    // files a user keeps and may have linked elsewhere on purpose.
    kFollow,
    // The link itself is replaced by the new file, and what it names is
    // never opened, written or made: for the files the program owns.
    kReplace,
  };

  virtual ~ReplacementFile() = default;
  // The file that is replaced: the path, or with Links::kFollow the file
  // its links lead to.
  virtual const std::string& target() const = 0;
  virtual Status write(std::string_view bytes) = 0;
  // Flushes, syncs as asked and renames over the target. Either way the
  // temporary is gone afterwards and the replacement is spent.
  virtual Status commit(Sync sync) = 0;
};

// A file that one running copy of the program holds at a time: created
// afresh, owner-only (0600), never through a link, and kept under an
// exclusive lock until it is removed or the process ends.
class HeldFile {
 public:
  enum class Hold {
    kHeld,    // created afresh and empty, and locked
    kBusy,    // another open file holds the lock: another copy of the program
    kFailed,  // the status says why (cannot create, a link or a folder in the way)
  };

  // Removes the file when still held.
  virtual ~HeldFile() = default;
  virtual const std::string& path() const = 0;
  virtual Status truncate() = 0;
  virtual Status append(std::string_view bytes) = 0;
  // The held file for reading from its start; the hold is not touched.
  virtual Status openForReading(std::unique_ptr<ReadableFile>& file) const = 0;
  // True when path, links followed, leads to this very file (the same
  // device and inode): a link to it, or another name for it. False when
  // nothing is at path or it cannot be looked at.
  virtual bool isReachedBy(const std::string& path) const = 0;
  // Deletes the file, then ends the hold; nothing after the first call.
  virtual void remove() = 0;
};

// A file that whole records are added to at its end: the price history.
// Held under an exclusive lock from its opening until it is destroyed, so
// that two copies of the program never interleave their checks and
// writes, and a rewrite of the file (made while holding this lock) is
// never written into behind its back. Reads see what the appends wrote.
class AppendableFile : public ReadableFile {
 public:
  enum class Sync { kToDisk, kNone };

  // bytes at the end of the file in one write; a write that fails part
  // way (a full disk) is cut off again, so the file never ends in a part
  // of bytes. A kill in the middle of the write leaves a note of the size
  // before it (platform/append_marker.h): the next opening for appending
  // cuts the part back, and readers read only up to that size meanwhile.
  virtual Status append(std::string_view bytes, Sync sync) = 0;
};

class FileSystem {
 public:
  virtual ~FileSystem() = default;

  // What is at path, links followed to what they name.
  virtual FileKind kindOf(const std::string& path) = 0;
  // What is at path itself: a link is kOther.
  virtual FileKind entryKindOf(const std::string& path) = 0;
  // The process's current directory; empty, with the reason, when it cannot
  // be read (a folder deleted since, say).
  virtual Status currentDirectory(std::string& dir) = 0;
  // Makes dir the process's current directory, so that a bare name refers
  // to a file in it; the message names dir when it cannot be entered.
  virtual Status setCurrentDirectory(const std::string& dir) = 0;
  // Creates one folder; an existing one is fine.
  virtual Status createDirectory(const std::string& path) = 0;
  // Creates an empty file; fails when anything is there already (a link
  // included) or the folder cannot take it.
  virtual Status createNewFile(const std::string& path) = 0;
  // As createNewFile, but readable and writable by the owner alone (0600)
  // whatever the umask: for a file that holds a secret, encrypted or not.
  virtual Status createOwnerOnlyFile(const std::string& path) = 0;
  // Deletes a file (a link itself, never a folder).
  virtual Status removeFile(const std::string& path) = 0;
  // Deletes an empty folder; a link in its place is not followed (and not
  // deleted), a folder that still holds a name is not deleted.
  virtual Status removeFolder(const std::string& path) = 0;
  // Deletes the plain file at path (never through a link) unless a writer
  // holds it: a replacement's temporary while it is written, the held
  // file. True when it went.
  virtual bool removeUnlessInUse(const std::string& path) = 0;
  // Renames the plain file at from over to, at once: a file at to is
  // replaced, a link there is replaced itself and what it names never
  // touched. Both in one folder.
  virtual Status renameFile(const std::string& from, const std::string& to) = 0;
  // The names in dir, without "." and "..", in no particular order.
  Status listFolder(const std::string& dir, std::vector<std::string>& names) {
    return listFolder(dir, names, nullptr);
  }
  // Only the names keep accepts (every one where keep is null): a folder of
  // thousands listed for a few of them holds only those.
  virtual Status listFolder(const std::string& dir, std::vector<std::string>& names,
                            bool (*keep)(std::string_view name)) = 0;
  // Opens anything at path for reading (a link followed) without waiting
  // for it: a FIFO without a writer does not hold the open.
  virtual Status openForReading(const std::string& path, std::unique_ptr<ReadableFile>& file) = 0;
  // Starts the replacement of path; a link there is followed or replaced as
  // links says. The new file keeps the permissions of the plain file it
  // replaces.
  virtual Status startReplacing(const std::string& path, ReplacementFile::Links links,
                                std::unique_ptr<ReplacementFile>& file) = 0;
  // Opens the plain file at path for appending, creating it empty when
  // there is none, and waits for its lock. Never through a link: a link,
  // a folder or a FIFO at path is refused, and nothing is made. When a
  // rewrite renamed a new file over path while this waited, the new one
  // is opened.
  virtual Status openForAppending(const std::string& path,
                                  std::unique_ptr<AppendableFile>& file) = 0;
  // Holds path for this copy of the program. A file left there by a copy
  // that ended without removing it is removed first. error is set for
  // kFailed only.
  virtual HeldFile::Hold hold(const std::string& path, std::unique_ptr<HeldFile>& file,
                              Status& error) = 0;
  // Holds a fresh temporary for target (its name TemporaryNameFor's form,
  // beside target, in file->path()): created owner-only and locked before
  // its name can be seen, so that no sweep for leftovers ever takes it.
  virtual Status holdTemporary(const std::string& target, std::unique_ptr<HeldFile>& file) = 0;
};

// "<action> <path>: <the text of error>", NotFound for a missing file or
// folder: the form of every file failure, the doubles' included.
Status FileFailure(std::string_view action, const std::string& path, int error);

}  // namespace pw
