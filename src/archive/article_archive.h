// The archive's part in an article's life: once Get News ... (or
// "pellwick news get") has stored the page, CompleteStoredArticle takes
// what would run code out of it, fetches what it needs to show into
// news<n>_files/ beside it, makes it refer to those copies and adds it to
// the search index; DeleteStoredArticles takes page, folder and index
// entry away again. Runs on the caller's thread.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "archive/resource_fetch.h"
#include "platform/file_system.h"
#include "platform/http.h"
#include "platform/status.h"

namespace pw {

// "news3_files" for "news3.html": the folder of an article's files.
std::string ArticleFolderName(std::string_view fileName);

struct StoredArticle {
  std::string newsDir;   // ends in the separator
  std::string fileName;  // news<n>.html, stored in newsDir
  std::string address;   // where it came from
  std::string text;      // its Newslist entry
};

struct ArchiveOutcome {
  // Not ok when the page could not be kept without its code (it could not
  // be read back or written); the page and its folder are gone then.
  Status page;
  // What was not stored or indexed, each with why, for the run's report.
  std::vector<std::string> notes;
};

// maxPageBytes bounds the stored page as it is read back (--max-page-mb).
ArchiveOutcome CompleteStoredArticle(HttpSession& session, FileSystem& files,
                                     const StoredArticle& article, const ResourceLimits& limits,
                                     std::uint64_t maxPageBytes);

// Deletes the pages of fileNames, their folders and their index entries.
// A name that is not a bare file name deletes nothing; a file that is gone
// or cannot be deleted is passed over on purpose, as the entry goes all the
// same; an index that cannot be changed is left for the next search to
// bring in step.
void DeleteStoredArticles(FileSystem& files, const std::string& newsDir,
                          const std::vector<std::string>& fileNames);

}  // namespace pw
