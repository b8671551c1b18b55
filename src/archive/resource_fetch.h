// The files an article's page needs to show (its images and style
// sheets), fetched into the article's own folder beside it, a few at a
// time on one request group of the download's session. Each is stored
// only when it came whole with a success status, within the limits; a
// file's name is made here (its number and a known extension), never
// taken from its address. Runs on the caller's thread; the session may be
// closed from another to end it.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "archive/article_rewrite.h"
#include "platform/file_system.h"
#include "platform/http.h"
#include "platform/status.h"

namespace pw {

struct ResourceLimits {
  std::size_t mostFiles = 50;                          // fetched per article
  std::uint64_t mostBytes = std::uint64_t{20} << 20;   // stored per article
  std::uint64_t mostFileBytes = kDefaultMaxBodyBytes;  // per file (--max-page-mb)
  int atOnce = 6;                                      // requests in flight
};

struct FetchedResources {
  // Address, and the local reference to its copy ("news3_files/0.png").
  std::map<std::string, std::string> localRefs;
  // Each file not stored, with why.
  std::vector<std::string> skipped;
};

// folder: the path of the article's folder, which this makes (see
// PrepareArticleFolder) when there is something to fetch, and removes
// again when nothing could be stored; folderRef its name as the page
// refers to it.
FetchedResources FetchResources(HttpSession& session, FileSystem& files, const std::string& folder,
                                const std::string& folderRef,
                                const std::vector<ArticleResource>& resources,
                                const ResourceLimits& limits);

// Makes folder an empty folder of its own: a link or file in its place is
// removed (what a link names is never touched), an old folder emptied.
Status PrepareArticleFolder(FileSystem& files, const std::string& folder);

// Deletes folder with the files in it, never through a link (a link in
// its place goes itself). Gone already is fine.
void RemoveArticleFolder(FileSystem& files, const std::string& folder);

// "png", "jpg", ... for an image address whose name ends in a known image
// extension, "img" for another; "css" for every style sheet, so that a
// browser takes the file for what the page uses it as.
std::string ResourceExtension(const ArticleResource& resource);

}  // namespace pw
