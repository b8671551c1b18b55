#include "archive/article_archive.h"

#include "archive/article_rewrite.h"
#include "archive/article_text.h"
#include "archive/news_index.h"
#include "lists/article_path.h"
#include "platform/atomic_file_writer.h"

namespace pw {

namespace {

// The index learns of the article when there is one; a missing one is
// built by the next search, from every article at once.
void IndexArticle(FileSystem& files, const StoredArticle& article, std::string_view page,
                  std::vector<std::string>& notes) {
  NewsIndex index;
  Status s = index.open(files, article.newsDir);
  if (s.isNotFound()) return;
  if (s.ok()) s = index.put({article.fileName, article.text}, ArticleText(page));
  if (s.ok()) return;
  if (index.damaged()) {
    // Built anew by the next search.
    index.close();
    files.removeFile(article.newsDir + kNewsIndexFile);
  }
  notes.push_back("not in the search index yet: " + s.message());
}

}  // namespace

std::string ArticleFolderName(std::string_view fileName) {
  const std::size_t dot = fileName.rfind('.');
  return std::string(fileName.substr(0, dot)) + "_files";
}

ArchiveOutcome CompleteStoredArticle(HttpSession& session, FileSystem& files,
                                     const StoredArticle& article, const ResourceLimits& limits,
                                     std::uint64_t maxPageBytes) {
  ArchiveOutcome outcome;
  const std::string path = ArticlePath(article.newsDir, article.fileName);
  const std::string folderName = ArticleFolderName(article.fileName);
  const std::string folder = article.newsDir + folderName;
  std::string page;
  outcome.page = path.empty() ? Status::Error("Not an article name: " + article.fileName)
                              : ReadArticle(files, path, maxPageBytes, page);
  const ArticleRewrite rewrite(page, article.address);
  // The code goes at once, before anything else is fetched, so that the
  // page as it came is never there to be viewed for long.
  if (outcome.page.ok())
    outcome.page =
        WriteFileAtomically(files, path, AtomicFileWriter::Links::kReplace, rewrite.apply({}));
  if (!outcome.page.ok()) {
    if (!path.empty()) files.removeFile(path);
    return outcome;
  }
  if (!rewrite.readable())
    outcome.notes.push_back(
        "the page could not be read as HTML within the parser's bounds "
        "(too large or nested too deeply); it is kept as text");

  for (const std::string& reference : rewrite.unfetchable())
    outcome.notes.push_back(reference + ": not fetched, neither http nor https");
  FetchedResources fetched =
      FetchResources(session, files, folder, folderName, rewrite.resources(), limits);
  outcome.notes.insert(outcome.notes.end(), fetched.skipped.begin(), fetched.skipped.end());
  if (!fetched.localRefs.empty()) {
    outcome.page = WriteFileAtomically(files, path, AtomicFileWriter::Links::kReplace,
                                       rewrite.apply(fetched.localRefs));
    if (!outcome.page.ok()) {
      files.removeFile(path);
      RemoveArticleFolder(files, folder);
      return outcome;
    }
  }
  IndexArticle(files, article, page, outcome.notes);
  return outcome;
}

void DeleteStoredArticles(FileSystem& files, const std::string& newsDir,
                          const std::vector<std::string>& fileNames) {
  std::vector<std::string> deleted;
  for (const std::string& name : fileNames) {
    if (ArticlePath(newsDir, name).empty()) continue;
    DeleteArticleFile(files, newsDir, name);
    RemoveArticleFolder(files, newsDir + ArticleFolderName(name));
    deleted.push_back(name);
  }
  if (deleted.empty()) return;
  NewsIndex index;
  if (Status s = index.open(files, newsDir); s.ok()) {
    if (!index.remove(deleted).ok() && index.damaged()) {
      index.close();
      files.removeFile(newsDir + kNewsIndexFile);
    }
  } else if (index.damaged()) {
    files.removeFile(newsDir + kNewsIndexFile);
  }
}

}  // namespace pw
