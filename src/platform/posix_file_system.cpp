/*
 * Answers questions about paths and creates, removes, renames, lists and opens what they name.
 * Nothing is kept between calls: a descriptor opened here is closed before the method returns,
 * except the one openForReading hands to a PosixReadableFile. Most failures go through
 * FileFailure, which turns errno into a message and a NotFound or Error verdict, so errno has to
 * be read before another call can change it.
 */
#include "platform/posix_file_system.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/posix_file_lock.h"
#include "platform/posix_readable_file.h"

namespace pw {

namespace {

FileKind KindOf(const struct stat& st) {
  if (S_ISREG(st.st_mode)) return FileKind::kFile;
  if (S_ISDIR(st.st_mode)) return FileKind::kDirectory;
  return FileKind::kOther;
}

}  // namespace

// Takes the error as a value, so callers can save errno before they clean up. ENOTDIR counts as
// NotFound too: with a plain file "a", the path "a/b" names nothing.
Status FileFailure(std::string_view action, const std::string& path, int error) {
  std::string message(action);
  message += ' ';
  message += path;
  message += ": ";
  message += std::strerror(error);
  if (error == ENOENT || error == ENOTDIR) return Status::NotFound(std::move(message));
  return Status::Error(std::move(message));
}

// Follows links, so a link to a folder is kDirectory; any failure of stat, as on a dangling link,
// gives kMissing.
FileKind PosixFileSystem::kindOf(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 ? KindOf(st) : FileKind::kMissing;
}

// Judges the entry itself: a link is kOther, dangling or not.
FileKind PosixFileSystem::entryKindOf(const std::string& path) {
  struct stat st {};
  return ::lstat(path.c_str(), &st) == 0 ? KindOf(st) : FileKind::kMissing;
}

Status PosixFileSystem::currentDirectory(std::string& dir) {
  std::string buffer(4096, '\0');
  while (::getcwd(buffer.data(), buffer.size()) == nullptr) {
    if (errno != ERANGE) {
      dir.clear();
      return Status::Error(std::strerror(errno));
    }
    // ERANGE means the path did not fit, so the room doubles, 4096 to 8192 and on.
    buffer.resize(buffer.size() * 2);
  }
  buffer.resize(std::strlen(buffer.c_str()));
  dir = std::move(buffer);
  return Status::Ok();
}

Status PosixFileSystem::setCurrentDirectory(const std::string& dir) {
  if (::chdir(dir.c_str()) == 0) return Status::Ok();
  return FileFailure("Cannot enter the folder", dir, errno);
}

Status PosixFileSystem::createDirectory(const std::string& path) {
  if (::mkdir(path.c_str(), 0777) == 0) return Status::Ok();
  // Saved because kindOf calls stat, which may overwrite errno. A folder already there, or a link
  // to one, counts as success.
  const int error = errno;
  if (error == EEXIST && kindOf(path) == FileKind::kDirectory) return Status::Ok();
  return FileFailure("Cannot create the folder", path, error);
}

namespace {

// O_EXCL makes the open fail with EEXIST when anything is at path, even a dangling link. With
// exactMode, a umask of 0277 that cut 0600 to 0400 is undone by fchmod; if that fails, the new
// file is removed again.
Status CreateEmptyFile(const std::string& path, mode_t mode, bool exactMode) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
  if (fd < 0) return FileFailure("Cannot create", path, errno);
  // The umask may take bits away; the owner still needs to read and write.
  if (exactMode && ::fchmod(fd, mode) != 0) {
    const int error = errno;
    ::close(fd);
    ::unlink(path.c_str());
    return FileFailure("Cannot create", path, error);
  }
  ::close(fd);
  return Status::Ok();
}

}  // namespace

Status PosixFileSystem::createNewFile(const std::string& path) {
  return CreateEmptyFile(path, 0666, false);
}

Status PosixFileSystem::createOwnerOnlyFile(const std::string& path) {
  return CreateEmptyFile(path, 0600, true);
}

Status PosixFileSystem::removeFile(const std::string& path) {
  if (::unlink(path.c_str()) == 0) return Status::Ok();
  return FileFailure("Cannot delete", path, errno);
}

Status PosixFileSystem::removeFolder(const std::string& path) {
  // rmdir never follows a link at the path's end: it fails with ENOTDIR.
  if (::rmdir(path.c_str()) == 0) return Status::Ok();
  return FileFailure("Cannot delete the folder", path, errno);
}

bool PosixFileSystem::removeUnlessInUse(const std::string& path) {
  // O_NONBLOCK: a FIFO of that name must not hang the open.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat st {};
  // The order matters: only a plain file is locked, and the path is compared after locking, so a
  // file renamed over it before the lock is left alone. The unlink comes before the close that
  // ends the lock.
  const bool removed = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && LockNow(fd) &&
                       StillAtPath(fd, path) && ::unlink(path.c_str()) == 0;
  ::close(fd);
  return removed;
}

Status PosixFileSystem::renameFile(const std::string& from, const std::string& to) {
  // rename never follows a link at either end.
  if (::rename(from.c_str(), to.c_str()) == 0) return Status::Ok();
  return FileFailure("Cannot rename " + from + " to", to, errno);
}

Status PosixFileSystem::listFolder(const std::string& dir, std::vector<std::string>& names,
                                   bool (*keep)(std::string_view name)) {
  names.clear();
  DIR* listing = ::opendir(dir.c_str());
  if (!listing) return FileFailure("Cannot list the folder", dir, errno);
  while (const dirent* entry = ::readdir(listing)) {
    const std::string_view name = entry->d_name;
    if (name != "." && name != ".." && (keep == nullptr || keep(name))) names.emplace_back(name);
  }
  ::closedir(listing);
  return Status::Ok();
}

// A folder opens here as well; OpenPlainFile turns it away afterwards through CheckPlainFile.
Status PosixFileSystem::openForReading(const std::string& path,
                                       std::unique_ptr<ReadableFile>& file) {
  file.reset();
  // Non-blocking, so that a FIFO without a writer cannot hold the open. The
  // flag means nothing to a plain file's reads, so it stays.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return FileFailure("Cannot open", path, errno);
  // What it is and how long is learnt from the first read, or asked when wanted.
  file = std::make_unique<PosixReadableFile>(fd, path);
  return Status::Ok();
}

}  // namespace pw
