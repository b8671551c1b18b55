/*
 * Loads an article into memory chunk by chunk under a size limit, and deletes one by the file name
 * its record holds.
 */
#include "lists/article_path.h"

#include "app/workspace.h"
#include "platform/file_reader.h"

namespace pw {

Status ReadArticle(FileSystem& files, const std::string& path, std::uint64_t limit,
                   std::string& bytes) {
  bytes.clear();
  FileReader reader;
  if (Status s = reader.open(files, path); !s.ok()) return s;
  constexpr std::size_t kChunk = 64 * 1024;
  for (;;) {
    const std::size_t at = bytes.size();
    bytes.resize(at + kChunk);
    std::size_t got = 0;
    Status s = reader.read(bytes.data() + at, kChunk, got);
    bytes.resize(at + got);
    if (!s.ok()) return s;
    // Checked after each chunk, so an oversize file is given up at most one chunk past limit.
    if (bytes.size() > limit) {
      bytes.clear();
      return Status::Error("Cannot read " + path + ": larger than " + std::to_string(limit >> 20) +
                           " MB, the size limit (--max-page-mb)");
    }
    // A short read marks the end; a file of exactly 64 KB takes a second pass that gets 0 bytes.
    if (got < kChunk) return Status::Ok();
  }
}

void DeleteArticleFile(FileSystem& files, const std::string& newsDir, std::string_view fileName) {
  const std::string path = DataFilePath(newsDir, fileName);
  if (!path.empty()) files.removeFile(path);
}

}  // namespace pw
