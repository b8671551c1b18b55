/*
 * Gives the fuzz targets their files and their failure exit. The scratch folder and the file
 * system object are made on first use and then shared by later inputs of the same process, so a
 * target that writes the same name again replaces the earlier file.
 */
#include "fuzz_support.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/posix_file_system.h"
#include "support/reference_lines.h"

namespace pw::fuzz {

namespace {

struct ScratchDir {
  ScratchDir() {
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/pellwick-fuzz-XXXXXX";
    // mkdtemp writes the chosen name over the X's in pattern, so path is copied only afterwards.
    Require(::mkdtemp(pattern.data()) != nullptr, "cannot make the scratch folder");
    path = pattern;
  }
  ~ScratchDir() {
    std::error_code ec;
    std::filesystem::remove_all(path, ec);
  }
  std::string path;
};

}  // namespace

void Require(bool ok, const char* what) {
  if (ok) return;
  std::fprintf(stderr, "fuzz check failed: %s\n", what);
  // abort runs no static destructors, so the scratch folder of a failed run stays.
  std::abort();
}

std::string ScratchFile(const std::string& name) {
  static const ScratchDir dir;
  return dir.path + "/" + name;
}

FileSystem& Files() {
  static PosixFileSystem files;
  return files;
}

void WriteWhole(const std::string& path, std::string_view bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  // Closed before the check, so that an error in the last flush counts too.
  out.close();
  Require(out.good(), "cannot write a scratch file");
}

std::string ReadWhole(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

std::string PageFileBytes(std::string_view page, std::size_t inputSize, std::size_t chunk) {
  std::string bytes;
  if (inputSize % 2 == 1) {
    // For inputSize 101 and chunk 65536 this is 65485 bytes plus '\n', so the first chunk ends 50
    // bytes into the page. chunk must be at least 256, or the count could wrap.
    bytes.assign(chunk - 1 - (inputSize / 2) % 256, 'x');
    bytes += '\n';
  }
  bytes.append(page);
  return bytes;
}

std::string_view TakeLine(std::string_view& input) {
  std::size_t lf = input.find('\n');
  std::string_view line = input.substr(0, lf);
  input.remove_prefix(lf == std::string_view::npos ? input.size() : lf + 1);
  return line;
}

std::vector<std::string_view> SplitLines(std::string_view text) {
  return test::ReferenceLines(text);
}

}  // namespace pw::fuzz
