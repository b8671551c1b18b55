/*
 * Joins a record's file name to NewsDir by plain concatenation, with the empty string as the
 * refusal that DeleteArticleFile checks before it removes anything.
 */
#include "lists/article_path.h"

#include "app/file_names.h"

namespace pw {

std::string ArticlePath(const std::string& newsDir, std::string_view fileName) {
  if (!IsBareFileName(fileName)) return std::string();
  std::string path = newsDir;
  path.append(fileName);
  return path;
}

void DeleteArticleFile(FileSystem& files, const std::string& newsDir, std::string_view fileName) {
  const std::string path = ArticlePath(newsDir, fileName);
  if (!path.empty()) files.removeFile(path);
}

}  // namespace pw
