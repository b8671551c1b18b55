#include "platform/files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <random>

namespace pw {

namespace {

constexpr std::size_t kReadChunk = 64 * 1024;

// A temporary is named <target>.tmp and kTempDigits of kDigits.
constexpr std::string_view kTempMark = ".tmp";
constexpr std::size_t kTempDigits = 8;
constexpr std::string_view kDigits = "0123456789abcdef";

std::string TempNameFor(const std::string& target) {
  static thread_local std::mt19937_64 rng{std::random_device{}()};
  std::string name = target + std::string(kTempMark);
  std::uint64_t r = rng();
  for (std::size_t i = 0; i < kTempDigits; ++i) {
    name += kDigits[r & 15];
    r >>= 4;
  }
  return name;
}

// The target name of a temporary's name; empty when name is none.
std::string_view TempTarget(std::string_view name) {
  const std::size_t tail = kTempMark.size() + kTempDigits;
  if (name.size() <= tail) return {};
  const std::string_view digits = name.substr(name.size() - kTempDigits);
  if (digits.find_first_not_of(kDigits) != std::string_view::npos) return {};
  if (name.substr(name.size() - tail, kTempMark.size()) != kTempMark) return {};
  return name.substr(0, name.size() - tail);
}

// The file that path names, with links followed to the end, so that a
// rewrite replaces what a link points to and leaves the link in place. A
// target that does not exist yet ends the walk like any other.
Status FollowLinks(const std::string& path, std::string& resolved) {
  resolved = path;
  // As many hops as the system itself follows.
  for (int hop = 0; hop < 40; ++hop) {
    struct stat st {};
    if (::lstat(resolved.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return Status::Ok();
    std::string target(4096, '\0');
    ssize_t n;
    while ((n = ::readlink(resolved.c_str(), target.data(), target.size())) ==
           static_cast<ssize_t>(target.size()))
      target.resize(target.size() * 2);
    if (n <= 0) return Status::Error("Cannot write " + path + ": " + ErrnoText(errno));
    target.resize(static_cast<std::size_t>(n));
    if (target.front() != kPathSeparator) {
      const std::size_t slash = resolved.rfind(kPathSeparator);
      target.insert(0, slash == std::string::npos ? std::string() : resolved.substr(0, slash + 1));
    }
    resolved = std::move(target);
  }
  return Status::Error("Cannot write " + path + ": " + ErrnoText(ELOOP));
}

}  // namespace

bool FileExists(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool DirectoryExists(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool PathExists(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0;
}

Status CreateDirectory(const std::string& path) {
  if (::mkdir(path.c_str(), 0777) == 0 || (errno == EEXIST && DirectoryExists(path)))
    return Status::Ok();
  return Status::Error("Cannot create the folder " + path + ": " + ErrnoText(errno));
}

bool DeleteFile(const std::string& path) {
  return ::unlink(path.c_str()) == 0;
}

std::string CurrentDirectory() {
  std::string dir;
  ReadCurrentDirectory(dir);
  return dir;
}

Status ReadCurrentDirectory(std::string& dir) {
  std::string buffer(4096, '\0');
  while (::getcwd(buffer.data(), buffer.size()) == nullptr) {
    if (errno != ERANGE) {
      dir.clear();
      return Status::Error(ErrnoText(errno));
    }
    buffer.resize(buffer.size() * 2);
  }
  buffer.resize(std::strlen(buffer.c_str()));
  dir = std::move(buffer);
  return Status::Ok();
}

std::string ErrnoText(int error) {
  return std::strerror(error);
}

LineReader::~LineReader() {
  if (file_) std::fclose(file_);
}

Status LineReader::open(const std::string& path) {
  if (file_) std::fclose(file_);
  buffer_.clear();
  pos_ = 0;
  eof_ = false;
  status_ = Status::Ok();
  path_ = path;
  // Non-blocking, so that a FIFO without a writer cannot hold the open.
  int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return Status::Error("Cannot open " + path + ": " + ErrnoText(errno));
  struct stat st {};
  int error = 0;
  if (::fstat(fd, &st) != 0)
    error = errno;
  else if (S_ISDIR(st.st_mode))
    error = EISDIR;
  else if (!S_ISREG(st.st_mode))
    error = EINVAL;
  if (error == 0 && ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK) != 0) error = errno;
  if (error == 0) {
    file_ = ::fdopen(fd, "rb");
    if (!file_) error = errno;
  }
  if (error != 0) {
    ::close(fd);
    const std::string why = error == EINVAL ? "it is not a plain file" : ErrnoText(error);
    return Status::Error("Cannot open " + path + ": " + why);
  }
  return Status::Ok();
}

bool LineReader::fill() {
  if (eof_ || !file_) return false;
  buffer_.resize(kReadChunk);
  std::size_t got = std::fread(buffer_.data(), 1, kReadChunk, file_);
  buffer_.resize(got);
  pos_ = 0;
  if (got == 0) {
    eof_ = true;
    if (std::ferror(file_))
      status_ = Status::Error("Cannot read " + path_ + ": " + ErrnoText(errno));
    return false;
  }
  return true;
}

bool LineReader::next(std::string& line) {
  if (!file_) return false;
  // The line is built in place from one read chunk at a time, so a line of
  // any length is held once, not once more in the buffer.
  line.clear();
  bool any = false;
  bool sized = false;
  for (;;) {
    if (pos_ == buffer_.size() && !fill()) break;
    any = true;
    const char* from = buffer_.data() + pos_;
    const auto* lf = static_cast<const char*>(std::memchr(from, '\n', buffer_.size() - pos_));
    if (lf != nullptr) {
      line.append(from, static_cast<std::size_t>(lf - from));
      pos_ += static_cast<std::size_t>(lf - from) + 1;
      if (!line.empty() && line.back() == '\r') line.pop_back();
      return true;
    }
    // A line longer than the chunk: growing it chunk by chunk would copy
    // it at every doubling and hold it nearly twice for a moment, so its
    // room is taken once, for the length measured ahead.
    if (!sized) {
      sized = true;
      line.reserve(buffer_.size() - pos_ + lengthAhead());
    }
    line.append(from, buffer_.size() - pos_);
    pos_ = buffer_.size();
  }
  return any && status_.ok();
}

std::size_t LineReader::lengthAhead() {
  const off_t here = ::ftello(file_);
  if (here < 0) return 0;
  if (scratch_.size() != kReadChunk) scratch_.resize(kReadChunk);
  std::size_t length = 0;
  for (;;) {
    const std::size_t got = std::fread(scratch_.data(), 1, scratch_.size(), file_);
    const void* lf = std::memchr(scratch_.data(), '\n', got);
    if (lf != nullptr) {
      length += static_cast<std::size_t>(static_cast<const char*>(lf) - scratch_.data());
      break;
    }
    length += got;
    if (got < scratch_.size()) break;  // the end, or an error read() meets again
  }
  std::clearerr(file_);
  if (::fseeko(file_, here, SEEK_SET) != 0) return 0;
  return length;
}

AtomicFileWriter::~AtomicFileWriter() {
  abort();
}

Status AtomicFileWriter::open(const std::string& targetPath) {
  abort();
  if (Status s = FollowLinks(targetPath, target_); !s.ok()) return s;
  for (int attempt = 0; attempt < 16; ++attempt) {
    tempPath_ = TempNameFor(target_);
    fd_ = ::open(tempPath_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd_ >= 0) {
      // The replacement keeps the old file's permissions; a private file
      // must not become readable to others by being saved.
      struct stat old {};
      if (::stat(target_.c_str(), &old) == 0 && S_ISREG(old.st_mode))
        ::fchmod(fd_, old.st_mode & 07777);
      return Status::Ok();
    }
    if (errno != EEXIST) break;
  }
  Status failed = Status::Error("Cannot write " + target_ + ": " + ErrnoText(errno));
  tempPath_.clear();
  return failed;
}

Status AtomicFileWriter::write(std::string_view bytes) {
  if (fd_ < 0) return Status::Error("Cannot write " + target_ + ": the file is not open");
  while (!bytes.empty()) {
    ssize_t n = ::write(fd_, bytes.data(), bytes.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return Status::Error("Cannot write " + target_ + ": " + ErrnoText(errno));
    }
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return Status::Ok();
}

Status AtomicFileWriter::commit(Sync sync) {
  if (fd_ < 0) return Status::Error("Cannot write " + target_ + ": the file is not open");
  int error = 0;
  if (sync == Sync::kToDisk && ::fsync(fd_) != 0) error = errno;
  if (::close(fd_) != 0 && error == 0) error = errno;
  fd_ = -1;
  if (error == 0 && ::rename(tempPath_.c_str(), target_.c_str()) != 0) error = errno;
  if (error != 0) {
    ::unlink(tempPath_.c_str());
    tempPath_.clear();
    return Status::Error("Cannot write " + target_ + ": " + ErrnoText(error));
  }
  tempPath_.clear();
  return Status::Ok();
}

void AtomicFileWriter::abort() {
  if (fd_ >= 0) {
    ::close(fd_);
    fd_ = -1;
  }
  if (!tempPath_.empty()) {
    ::unlink(tempPath_.c_str());
    tempPath_.clear();
  }
}

Status WriteFileAtomically(const std::string& path, std::string_view contents) {
  AtomicFileWriter writer;
  Status s = writer.open(path);
  if (s.ok()) s = writer.write(contents);
  if (s.ok()) s = writer.commit();
  return s;
}

int RemoveLeftoverTemporaries(const std::string& dir,
                              const std::function<bool(std::string_view target)>& ours) {
  DIR* listing = ::opendir(dir.c_str());
  if (!listing) return 0;
  std::string folder = dir;
  if (!folder.empty() && folder.back() != kPathSeparator) folder += kPathSeparator;
  int removed = 0;
  while (const dirent* entry = ::readdir(listing)) {
    const std::string_view name = entry->d_name;
    const std::string_view target = TempTarget(name);
    if (target.empty() || !ours(target)) continue;
    const std::string path = folder + std::string(name);
    // Not a link or a folder that happens to carry such a name.
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
    if (::unlink(path.c_str()) == 0) ++removed;
  }
  ::closedir(listing);
  return removed;
}

}  // namespace pw
