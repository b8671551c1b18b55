#include "transfer/gui/news_download_command.h"

#include <vector>

#include "app/gui/command_host.h"
#include "app/messages.h"
#include "archive/article_archive.h"
#include "transfer/gui/download_run.h"
#include "transfer/gui/event_wait.h"
#include "transfer/gui/transfer_gate.h"
#include "transfer/gui/transfer_texts.h"
#include "transfer/news_download.h"

namespace pw {

NewsDownloadCommand::NewsDownloadCommand(CommandHost& window, TransferGate& gate,
                                         HttpSessionFactory sessions)
    : window_(window), gate_(gate), sessions_(std::move(sessions)) {}

void NewsDownloadCommand::OnGetNews() {
  if (gate_.busy()) return;
  CommandHost& w = window_;
  const HeadlineList& headlines = w.headlines();
  MessageBoxes& messages = w.services().messages;
  if (headlines.count() == 0) {
    messages.stop(kNoHeadlineEntriesText);
    return;
  }
  const int n = static_cast<int>(headlines.selectedRows().size());
  if (n == 0) {
    messages.stop(kNoHeadlineSelectedText);
    return;
  }
  if (!w.mayChangeNewsList("Get News ...")) return;

  DownloadRun run(w, gate_, sessions_, DownloadRun::Ctrl::kCancels);
  if (!run.started()) return;
  failures_.clear();
  const bool canceled = !fetchSelected(run, n);
  run.endTransfers();
  w.UpdateListCaptions(CaptionKind::kNews);
  // Exit during the run: the window goes, so no result is shown.
  if (!run.exitRequested()) {
    messages.information(canceled ? kTransmissionCanceledText : kNewsCompletedText);
    if (!failures_.empty())
      messages.stop(ListedText("These articles could not be fetched whole:", failures_));
  }
}

bool NewsDownloadCommand::fetchSelected(DownloadRun& run, int selected) {
  const HeadlineList& headlines = window_.headlines();
  const std::string newsDir = window_.workspace().newsDir;
  // The count is read at every step: the events handled in between may
  // change the Headlines list.
  for (int i = 0; i < headlines.count() && i < kHeadlineCapacity; ++i) {
    if (headlines.isSelected(i)) {
      const std::string url = headlines.record(i).url;
      const bool goOn = FetchNewsArticle(run.session(), url, newsDir, i);
      run.showStep(selected);
      if (!goOn) return false;
    }
    if (run.pump()) return false;
  }
  return true;
}

bool NewsDownloadCommand::FetchNewsArticle(HttpSession& session, const std::string& url,
                                           const std::string& newsDir, int i) {
  CommandHost& w = window_;
  NewsList& news = w.news();
  MessageBoxes& messages = w.services().messages;
  const std::string text = w.headlines().record(i).text;

  if (IsAlreadyInNewsList(news.lines(), text)) {
    messages.stop(kNewsDuplicateText);
    return true;
  }
  // Both limits are checked before the request, so that nothing has to
  // be taken back.
  if (news.count() >= kNewsCapacity) {
    messages.information(kNewsListFullText);
    return false;
  }
  const int number = FindFreeNewsNumber(w.services().files, newsDir);
  if (number < 0) {
    messages.information(kNewsNumbersUsedText);
    return false;
  }

  NewsArticleRequest request;
  // An unreachable server, a certificate not verified, an address that is
  // no web address: the headline is skipped, the run goes on, and the
  // reason is named after the run.
  if (Status s = request.send(session, url); !s.ok()) {
    failures_.push_back(s.message());
    return true;
  }

  return storeArticle(session, request, url, NewsFileName(number), text, newsDir);
}

bool NewsDownloadCommand::storeArticle(HttpSession& session, NewsArticleRequest& request, const std::string& url,
                                       const std::string& fileName, const std::string& text,
                                       const std::string& newsDir) {
  NewsList& news = window_.news();
  news.append({fileName, text});
  news.repaint();

  // A body cut short stays as it came; a file that cannot be written, or
  // a body past the size limit, takes the entry back.
  ArticleBodyResult body = request.receive(window_.services().files, newsDir + fileName);
  if (body.file.ok() && body.cutShort)
    failures_.push_back("Only the start of " + url + " came (kept as " + fileName +
                        "): " + body.failure);
  if (body.file.ok() && !body.tooLarge) {
    // The page without its code, with its pictures and style sheets.
    const std::uint64_t limit = window_.settings().maxPageBytes;
    const ArchiveOutcome archived =
        CompleteStoredArticle(session, window_.services().files, {newsDir, fileName, url, text},
                              ResourceLimits{.mostFileBytes = limit}, limit);
    for (const std::string& note : archived.notes) failures_.push_back(fileName + ": " + note);
    if (archived.page.ok()) return true;
    body.file = archived.page;
  }
  news.takeBack();
  // Too large: skipped like an article that cannot be fetched, and the run
  // goes on.
  if (body.tooLarge) {
    failures_.push_back("Cannot download " + url + ": " + body.failure);
    return true;
  }
  window_.services().messages.stop("The article could not be stored.\n" + body.file.message());
  return false;
}

}  // namespace pw
