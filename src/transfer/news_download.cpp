/*
 * Checks a news entry against the list, picks a free article file number, and fetches the article
 * in two steps. NewsArticleRequest keeps the open request between send() and receive(), so the
 * caller can act once the response headers are in. The body then goes through an AtomicFileWriter,
 * and the target is replaced only by the commit at the end.
 */
#include "transfer/news_download.h"

#include "platform/atomic_file_writer.h"
#include "platform/cp1252.h"
#include "transfer/page_download.h"

namespace pw {

namespace {

bool BeginsWithNoCase(std::string_view entry, std::string_view prefix) {
  // An entry shorter than the prefix cannot match; this also keeps the loop inside entry.
  if (entry.size() < prefix.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i) {
    if (Cp1252Lower(static_cast<unsigned char>(entry[i])) !=
        Cp1252Lower(static_cast<unsigned char>(prefix[i])))
      return false;
  }
  return true;
}

}  // namespace

bool IsAlreadyInNewsList(const std::vector<std::string>& entries, std::string_view text) {
  for (const std::string& entry : entries)
    if (BeginsWithNoCase(entry, text)) return true;
  return false;
}

std::string NewsFileName(int number) {
  return "news" + std::to_string(number) + ".html";
}

int FindFreeNewsNumber(FileSystem& files, const std::string& newsDir) {
  for (int j = 0; j < kNewsFileNumbers; ++j) {
    const std::string path = newsDir + NewsFileName(j);
    // A folder of that name blocks the number as much as a file.
    const FileKind kind = files.kindOf(path);
    if (kind != FileKind::kFile && kind != FileKind::kDirectory) return j;
  }
  return -1;
}

Status NewsArticleRequest::send(HttpSession& session, const std::string& url) {
  url_ = url;
  // A request left from an earlier send() goes first, so that after a refused address receive()
  // finds none and reports an error.
  request_.reset();
  if (!IsHttpUrl(url)) return Status::Error("Not an http address: " + url);
  if (Status s = SendPageRequest(session, SplitUrl(url), request_); !s.ok()) {
    request_.reset();
    return Status::Failure(s.kind(), "Cannot download " + url + ": " + s.message());
  }
  return Status::Ok();
}

ArticleBodyResult NewsArticleRequest::receive(FileSystem& files, const std::string& path) {
  ArticleBodyResult result;
  if (!request_) {
    result.file = Status::Error("Cannot write " + path + ": the article was not requested");
    return result;
  }
  AtomicFileWriter file;
  result.file = file.open(files, path, AtomicFileWriter::Links::kReplace);
  char buffer[kPageBufferSize];
  while (result.file.ok()) {
    std::size_t n = 0;
    if (Status s = request_->read(buffer, sizeof buffer, n); !s.ok()) {
      // No article is that long: what came is not kept. One cut short is
      // still worth keeping.
      (s.kind() == StatusKind::kTooLarge ? result.tooLarge : result.cutShort) = true;
      result.failure = s.message();
      break;
    }
    // A successful read of zero bytes marks the end of the body.
    if (n == 0) break;
    result.file = file.write(std::string_view(buffer, n));
  }
  // A body cut short is committed like a complete one; one that is too large, or a failed write,
  // never reaches the commit.
  if (result.file.ok() && !result.tooLarge) result.file = file.commit();
  // A request serves one receive(); a second call without a new send() gets the error above.
  request_.reset();
  return result;
}

}  // namespace pw
