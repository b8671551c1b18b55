// What the fuzz targets share: a scratch folder for the files a reader is
// given, the split of one input into its leading lines and the rest, a
// line split that matches LineReader, and the check that stops the run
// when a rule is broken. Single-threaded, like a fuzz target.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/file_system.h"

namespace pw::fuzz {

// The input as bytes.
inline std::string_view Bytes(const std::uint8_t* data, std::size_t size) {
  return {reinterpret_cast<const char*>(data), size};
}

// Prints what and aborts when ok is false, so that libFuzzer and the
// replay both take the input for a crash.
void Require(bool ok, const char* what);

// A folder of this process's own under $TMPDIR (else /tmp), removed when
// the process ends normally; path names a file in it.
std::string ScratchFile(const std::string& name);

// The real file system, which the readers are given.
FileSystem& Files();

void WriteWhole(const std::string& path, std::string_view bytes);
std::string ReadWhole(const std::string& path);

// The bytes of the page file for a page read from an input of inputSize
// bytes. For an odd size a filler line comes first, so that the first
// read chunk of the reader (chunk bytes; the line reader's 64 KiB unless
// told) ends a little way into the page and its lines straddle the cut;
// for an even size the page alone.
std::string PageFileBytes(std::string_view page, std::size_t inputSize,
                          std::size_t chunk = 64 * 1024);

// Takes the bytes up to the first '\n' (all when there is none) and that
// '\n' off the front of input.
std::string_view TakeLine(std::string_view& input);

// The lines of text as LineReader gives them: each ends at '\n', a '\r'
// right before it goes with it, and a last line without '\n' still counts.
std::vector<std::string_view> SplitLines(std::string_view text);

}  // namespace pw::fuzz
