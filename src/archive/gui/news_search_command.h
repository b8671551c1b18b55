// "Search News ..." (window menu, Ctrl+F): asks for words and selects the
// Newslist entries whose article holds them, the best match scrolled into
// view. The search itself is archive/news_search.h. User-interface thread
// only.
#pragma once

#include <QString>

namespace pw {

class CBrantorDlg;

class NewsSearchCommand {
 public:
  // REQUIRES: window outlives the command.
  explicit NewsSearchCommand(CBrantorDlg& window) : window_(window) {}

  void OnSearchNews();
  // The search of words (UTF-8) as OK in the dialog runs it.
  void searchFor(const QString& words);

 private:
  CBrantorDlg& window_;
  QString lastWords_;  // offered again at the next search
};

}  // namespace pw
