// A temporary folder that exists for the life of the object.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace pw::test {

class ScopedTempDir {
 public:
  ScopedTempDir();
  ~ScopedTempDir();
  ScopedTempDir(const ScopedTempDir&) = delete;
  ScopedTempDir& operator=(const ScopedTempDir&) = delete;

  const std::string& path() const { return path_; }
  // path() + "/" + name
  std::string file(const std::string& name) const;

 private:
  std::string path_;
};

// Whole-file helpers for fixtures.
std::string ReadFile(const std::string& path);
void WriteFile(const std::string& path, const std::string& bytes);
// head, then count bytes of fill, then tail, written piece by piece so
// that a large fixture is never held whole.
void WriteLongFile(const std::string& path, const std::string& head, char fill, std::size_t count,
                   const std::string& tail);

// The names in a folder, sorted.
std::vector<std::string> FilesIn(const std::string& folder);

// What is at a path, links followed, for the checks of the tests.
bool FileExists(const std::string& path);  // a plain file
bool DirectoryExists(const std::string& path);
bool PathExists(const std::string& path);  // anything

// The folder of the test fixtures, tests/data.
std::string DataPath(const std::string& name);

}  // namespace pw::test
