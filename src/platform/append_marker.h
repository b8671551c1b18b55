// The note an append leaves beside the file while it writes: the file's
// size before the append. A kill in the middle of the write leaves the
// note, so the next copy that opens the file for appending cuts the part
// back, and a reader meanwhile reads only up to that size. A file cut or
// edited by hand has no note, so it is never taken for one a kill cut.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "platform/file_system.h"

namespace pw {

inline constexpr char kAppendMarkerSuffix[] = ".tail";

// The size before an append that is in flight or was cut short; nothing
// when none is (or the note cannot be read as one).
std::optional<std::uint64_t> InterruptedAppendSize(FileSystem& files, const std::string& path);

// file read only up to size: what lies beyond it is not there.
std::unique_ptr<ReadableFile> LimitedReadableFile(std::unique_ptr<ReadableFile> file,
                                                  std::uint64_t size);

// The note's text for size, and size read back from such a text.
std::string AppendMarkerText(std::uint64_t size);
std::optional<std::uint64_t> ParseAppendMarker(std::string_view text);

}  // namespace pw
