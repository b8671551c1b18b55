/*
 * Creates a uniquely named folder for a test and removes it with its contents when the object
 * dies; beside that it reads, writes and inspects whole files. The free functions share no state
 * with the folder: they take paths, which file() can form. The writers throw when their stream has
 * failed, so a test stops at a bad fixture, while the clean-up ignores its errors because it runs
 * in a destructor.
 */
#include "support/temp_dir.h"

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace pw::test {

ScopedTempDir::ScopedTempDir() {
  std::string pattern = (std::filesystem::temp_directory_path() / "pellwick-test-XXXXXX").string();
  // mkdtemp replaces the six X's in place, so pattern must be writable and holds the real path
  // only afterwards.
  if (!::mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
  path_ = pattern;
}

ScopedTempDir::~ScopedTempDir() {
  std::error_code ec;
  // Restore write access first so read-only fixtures can be removed.
  for (auto it = std::filesystem::recursive_directory_iterator(path_, ec);
       !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
    // Rights are added before increment descends, so a locked subfolder can be entered on the next
    // step.
    std::filesystem::permissions(it->path(), std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ec);
  }
  std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                               std::filesystem::perm_options::add, ec);
  std::filesystem::remove_all(path_, ec);
}

std::string ScopedTempDir::file(const std::string& name) const {
  return path_ + "/" + name;
}

std::string ReadFile(const std::string& path) {
  // A file that cannot be opened gives an empty string, the same as an empty file.
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

void WriteFile(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!out) throw std::runtime_error("cannot write fixture " + path);
}

void WriteLongFile(const std::string& path, const std::string& head, char fill, std::size_t count,
                   const std::string& tail) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << head;
  const std::string piece(64 * 1024, fill);
  for (std::size_t left = count; left > 0;) {
    // The last piece may be short: 150000 bytes go out as 65536, 65536 and 18928.
    const std::size_t n = left < piece.size() ? left : piece.size();
    out.write(piece.data(), static_cast<std::streamsize>(n));
    left -= n;
  }
  out << tail;
  if (!out) throw std::runtime_error("cannot write fixture " + path);
}

std::vector<std::string> FilesIn(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder))
    names.push_back(entry.path().filename().string());
  // Directory order is unspecified; sorting lets tests compare the list directly.
  std::sort(names.begin(), names.end());
  return names;
}

bool FileExists(const std::string& path) {
  return std::filesystem::is_regular_file(path);
}

bool DirectoryExists(const std::string& path) {
  return std::filesystem::is_directory(path);
}

bool PathExists(const std::string& path) {
  return std::filesystem::exists(path);
}

std::string DataPath(const std::string& name) {
  return std::string(PW_SOURCE_DIR) + "/tests/data/" + name;
}

}  // namespace pw::test
