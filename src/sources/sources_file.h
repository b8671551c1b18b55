// The sources file: sources.toml in the working folder, or the file
// --sources names. It holds [[quotes]] and [[headlines]] entries, read
// with toml++; a mistake in it is named with its line (and column, for
// the TOML syntax), and then nothing is read or fetched by its entries.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "app/settings.h"
#include "platform/file_system.h"
#include "sources/source_set.h"

namespace pw {

inline constexpr char kSourcesFileName[] = "sources.toml";
// Far above any list of sources a user writes.
inline constexpr std::size_t kSourcesFileLimit = std::size_t{1} << 20;

struct SourcesLoad {
  SourceSet sources;  // the classic set unless the file was read whole
  Status status;      // what is wrong with the file, naming it
};

// settings.sourcesFile (a relative name taken in workDir), else
// sources.toml in workDir.
std::string SourcesFilePath(const Settings& settings, const std::string& workDir);

// The classic set when no file is named and there is no sources.toml; a
// file that --sources names must be there.
SourcesLoad LoadSources(FileSystem& files, const Settings& settings, const std::string& workDir);

// The entries of text, the file at path; messages call it shownName.
SourcesLoad ParseSources(std::string_view text, const std::string& path,
                         const std::string& shownName);

}  // namespace pw
