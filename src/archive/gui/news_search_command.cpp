/*
 * Carries the words from the dialog through the index search to a selection in the news list.
 * SearchWords splits the text, SearchNews returns the matching records, and their file names lead
 * back to rows of the list. A return before that last step shows a message first, unless the
 * dialog was cancelled.
 */
#include "archive/gui/news_search_command.h"

#include <QApplication>
#include <QCursor>
#include <map>

#include "app/gui/main_window.h"
#include "archive/gui/news_search_dialog.h"
#include "archive/news_search.h"

namespace pw {

void NewsSearchCommand::OnSearchNews() {
  // Held, the list first brings the index in step with it.
  window_.takeNewsList();
  if (window_.news().count() == 0) {
    window_.services().messages.stop("No entries found in news list!");
    return;
  }
  NewsSearchDialog dialog(lastWords_, &window_);
  if (dialog.exec() != QDialog::Accepted) return;
  searchFor(dialog.text());
}

void NewsSearchCommand::searchFor(const QString& words) {
  MessageBoxes& messages = window_.services().messages;
  // Kept before the checks, so that words which fail to search are offered again too.
  lastWords_ = words;
  NewsQuery query;
  query.words = SearchWords(words);
  if (query.words.empty()) {
    messages.stop("No words to search for.");
    return;
  }
  NewsList& news = window_.news();
  NewsSearchResult result;
  {
    // A missing index is built from every article first, which may take a while.
    QApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    result = SearchNews(window_.services().files, window_.workspace().newsDir, news.records(),
                        window_.holdsNewsList(), query, window_.settings().maxPageBytes);
    // Restored before the message boxes below, which would otherwise show the wait cursor.
    QApplication::restoreOverrideCursor();
  }
  if (!result.status.ok()) {
    messages.stop("The news could not be searched.\n" + result.status.message());
    return;
  }
  if (result.damaged)
    messages.information("The search index was damaged; it was built anew from the articles.");
  if (result.noWords) {
    messages.stop("Nothing to search for: the words hold only blanks and punctuation.");
    return;
  }
  // A match whose file name has no row is dropped; of rows sharing a name, emplace keeps the
  // first.
  std::map<std::string, int> rows;
  for (int row = 0; row < news.count(); ++row) rows.emplace(news.record(row).fileName, row);
  std::vector<int> found;
  for (const NewsRecord& m : result.matches)
    if (auto it = rows.find(m.fileName); it != rows.end()) found.push_back(it->second);
  // found follows the order of the matches, not of the rows.
  news.selectOnly(found);
  if (found.empty()) messages.information("No article in the news list holds these words.");
}

}  // namespace pw
