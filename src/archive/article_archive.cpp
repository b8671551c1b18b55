#include "archive/article_archive.h"

#include "app/workspace.h"
#include "archive/article_rewrite.h"
#include "archive/article_text.h"
#include "archive/news_index.h"
#include "lists/article_path.h"
#include "platform/atomic_file_writer.h"

namespace pw {

namespace {

// Pages of any size that were stored are read back for their removal.
constexpr std::uint64_t kLargestStoredPage = std::uint64_t{1} << 30;

// A damaged index goes; the next search builds it anew.
void DropIfDamaged(FileSystem& files, const std::string& newsDir, NewsIndex& index) {
  if (!index.damaged()) return;
  index.close();
  files.removeFile(newsDir + kNewsIndexFile);
}

// The index learns of the article when there is one; a missing one is
// built by the next search, from every article at once. The text is the
// stored page's, which the article's removal reads again.
void IndexArticle(FileSystem& files, const StoredArticle& article, std::string_view stored,
                  std::vector<std::string>& notes) {
  NewsIndex index;
  Status s = index.open(files, article.newsDir);
  if (s.isNotFound()) return;
  if (s.ok()) s = index.put({article.fileName, article.text}, ArticleText(stored));
  if (s.ok()) return;
  DropIfDamaged(files, article.newsDir, index);
  notes.push_back("not in the search index yet: " + s.message());
}

// What the page refers to that will not be fetched, or cannot be read.
void NoteWhatIsLeft(const ArticleRewrite& rewrite, std::vector<std::string>& notes) {
  if (!rewrite.readable())
    notes.push_back(
        "the page could not be read as HTML within the parser's bounds "
        "(too large or nested too deeply); it is kept as text");
  for (const std::string& reference : rewrite.unfetchable())
    notes.push_back(reference + ": not fetched, neither http nor https");
}

}  // namespace

std::string ArticleFolderName(std::string_view fileName) {
  const std::size_t dot = fileName.rfind('.');
  return std::string(fileName.substr(0, dot)).append(kArticleFolderSuffix);
}

ArchiveOutcome CompleteStoredArticle(HttpSession& session, FileSystem& files,
                                     const StoredArticle& article, const ResourceLimits& limits,
                                     std::uint64_t maxPageBytes) {
  ArchiveOutcome outcome;
  const std::string path = DataFilePath(article.newsDir, article.fileName);
  const std::string folderName = ArticleFolderName(article.fileName);
  const std::string folder = article.newsDir + folderName;
  std::string page;
  outcome.page = path.empty() ? Status::Error("Not an article name: " + article.fileName)
                              : ReadArticle(files, path, maxPageBytes, page);
  const ArticleRewrite rewrite(page, article.address);
  // The code goes at once, before anything else is fetched, so that the
  // page as it came is never there to be viewed for long.
  std::string stored = rewrite.apply({});
  if (outcome.page.ok())
    outcome.page = WriteFileAtomically(files, path, AtomicFileWriter::Links::kReplace, stored);
  if (!outcome.page.ok()) {
    if (!path.empty()) files.removeFile(path);
    return outcome;
  }
  NoteWhatIsLeft(rewrite, outcome.notes);
  // Held while files may come into the folder: left behind, it sends the
  // next start to the folder's temporaries. Without it the store goes on;
  // those would then go with the article or the number's next use.
  std::unique_ptr<HeldFile> marker;
  if (!rewrite.resources().empty() && !files.holdTemporary(folder, marker).ok()) marker.reset();
  FetchedResources fetched =
      FetchResources(session, files, folder, folderName, rewrite.resources(), limits);
  outcome.notes.insert(outcome.notes.end(), fetched.skipped.begin(), fetched.skipped.end());
  if (!fetched.localRefs.empty()) {
    stored = rewrite.apply(fetched.localRefs);
    outcome.page = WriteFileAtomically(files, path, AtomicFileWriter::Links::kReplace, stored);
    if (!outcome.page.ok()) {
      files.removeFile(path);
      RemoveArticleFolder(files, folder);
      if (marker) marker->remove();
      return outcome;
    }
  }
  if (marker) marker->remove();
  IndexArticle(files, article, stored, outcome.notes);
  return outcome;
}

void DeleteStoredArticles(FileSystem& files, const std::string& newsDir,
                          const std::vector<std::string>& fileNames) {
  std::vector<std::string> names;
  for (const std::string& name : fileNames)
    if (!DataFilePath(newsDir, name).empty()) names.push_back(name);
  if (names.empty()) return;
  // Out of the index first: it needs each page's text.
  NewsIndex index;
  Status s = index.open(files, newsDir);
  if (s.ok()) s = index.remove(names, StoredTextOf(files, newsDir, kLargestStoredPage));
  if (!s.ok()) DropIfDamaged(files, newsDir, index);
  for (const std::string& name : names) {
    DeleteArticleFile(files, newsDir, name);
    RemoveArticleFolder(files, newsDir + ArticleFolderName(name));
  }
}

}  // namespace pw
