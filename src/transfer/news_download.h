// The parts of a news article download that know no window: the test
// against the Newslist, the choice of the article file, and a request that
// is sent first and stored later, so that the caller can list the article
// in between.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/file_system.h"
#include "platform/http.h"
#include "platform/status.h"

namespace pw {

// Article files are news0.html to news999.html.
inline constexpr int kNewsFileNumbers = 1000;

// True when one of entries begins with text, letters (those of
// Windows-1252 included) compared without regard to case.
bool IsAlreadyInNewsList(const std::vector<std::string>& entries, std::string_view text);

// "news<number>.html"
std::string NewsFileName(int number);

// The lowest number whose file does not exist in newsDir (which ends in
// the separator), so that numbers of deleted articles are used again; -1
// when every number is taken.
int FindFreeNewsNumber(FileSystem& files, const std::string& newsDir);

struct ArticleBodyResult {
  // Not ok when the article file could not be created or written; there
  // is no file then.
  Status file;
  // The connection broke before the end of the body; the bytes received
  // up to then are the file.
  bool cutShort = false;
  // The body grew past the session's size limit; nothing was stored.
  bool tooLarge = false;
  // Why the body was cut short or too large; empty otherwise.
  std::string failure;
};

// One article: send() puts the request out and waits for the response
// headers; receive() then stores the body, whatever the status.
class NewsArticleRequest {
 public:
  // Refuses an address that is not http:// or https://. A network
  // failure's status names the address and why.
  Status send(HttpSession& session, const std::string& url);
  // The body in pieces of kPageBufferSize bytes into path, replacing a
  // file (or a link, never followed) of that name. REQUIRES: send()
  // succeeded.
  ArticleBodyResult receive(FileSystem& files, const std::string& path);

 private:
  std::string url_;
  std::unique_ptr<HttpRequest> request_;
};

}  // namespace pw
