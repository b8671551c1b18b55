// "Get News ..." (button 1011): OnGetNews downloads the article of every
// selected headline into NewsDir and adds it to the Newslist and the
// NewsTable. It runs on the user-interface thread and handles the pending
// events after every headline; Ctrl cancels. User-interface thread only.
#pragma once

#include <string>
#include <vector>

#include "platform/http.h"
#include "transfer/news_download.h"
#include "transfer/transfer_session.h"

namespace pw {

class CommandHost;
class DownloadRun;
class TransferGate;

class NewsDownloadCommand {
 public:
  // window and gate must outlive the command.
  NewsDownloadCommand(CommandHost& window, TransferGate& gate, HttpSessionFactory sessions);

  void OnGetNews();

  // The article of headline i into NewsDir, listed in the Newslist and the
  // NewsTable between the request and its body. A headline already in the
  // Newslist is refused with a message; an article that cannot be fetched
  // (or only in part) is skipped, or kept as far as it came, and named with
  // its reason after the run. Returns false when the run has to stop: the
  // Newslist or the file numbers are used up, or the article file cannot
  // be written (its entry is then taken back).
  bool FetchNewsArticle(HttpSession& session, const std::string& url, const std::string& newsDir,
                        int i);

 private:
  // The article of every selected headline, the events handled after
  // each; false when the run was canceled or had to stop.
  bool fetchSelected(DownloadRun& run, int selected);
  // The sent article's entry in the Newslist, its body into its file; as
  // FetchNewsArticle.
  bool storeArticle(HttpSession& session, NewsArticleRequest& request, const std::string& url,
                    const std::string& fileName, const std::string& text,
                    const std::string& newsDir);

  CommandHost& window_;
  TransferGate& gate_;
  HttpSessionFactory sessions_;
  // The articles of this run that were not fetched whole, each with why.
  std::vector<std::string> failures_;
};

}  // namespace pw
