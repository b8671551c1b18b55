// The visible text of many stored articles at once, for building the
// search index: the files are read and parsed on several threads, and the
// texts handed to the caller on its own thread in the order asked for,
// only a bounded number of them held at a time.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/file_system.h"
#include "platform/status.h"

namespace pw {

// For each of fileNames (bare names in newsDir), in order: take(i, status,
// text), on the calling thread. status says why an article could not be
// read (gone, unreadable, larger than limit); text is then empty.
// REQUIRES: files may be used from several threads (every FileSystem may).
void ExtractArticleTexts(FileSystem& files, const std::string& newsDir,
                         const std::vector<std::string>& fileNames, std::uint64_t limit,
                         const std::function<void(std::size_t, const Status&, std::string&)>& take);

}  // namespace pw
