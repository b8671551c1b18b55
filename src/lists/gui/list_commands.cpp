#include "lists/gui/list_commands.h"

#include <QListWidget>
#include <span>
#include <string>
#include <vector>

#include "app/gui/main_window.h"
#include "app/messages.h"
#include "lists/article_path.h"
#include "lists/news_delete.h"
#include "platform/shell.h"

namespace pw {

namespace {

constexpr char kNoNewsEntries[] = "No entries found in news list!";

// Selects every line; lines already selected stay so.
void SelectAll(QListWidget* list) {
  for (int i = 0; i < list->count(); ++i) list->item(i)->setSelected(true);
}

}  // namespace

ListCommands::ListCommands(CBrantorDlg& window) : window_(window) {
  window_.setCommandHandler(kIdSelectAllHeadlines, [this] { OnSelectAllHeadlines(); });
  window_.setCommandHandler(kIdSelectAllNews, [this] { OnSelectAllNews(); });
  window_.setCommandHandler(kIdViewNews, [this] { OnViewNews(); });
  window_.setCommandHandler(kIdPrintNews, [this] { OnPrintNews(); });
  window_.setCommandHandler(kIdDeleteNews, [this] { OnDeleteNews(); });
  window_.setCommandHandler(kIdDeleteAllNews, [this] { OnDeleteAllNews(); });
}

void ListCommands::OnSelectAllHeadlines() {
  QListWidget* list = window_.headlinesList();
  if (list->count() == 0) {
    window_.services().messages.stop(kNoHeadlineEntriesText);
    return;
  }
  SelectAll(list);
}

void ListCommands::OnSelectAllNews() {
  QListWidget* list = window_.newsList();
  if (list->count() == 0) {
    window_.services().messages.stop(kNoNewsEntries);
    return;
  }
  SelectAll(list);
}

void ListCommands::OnViewNews() {
  handOverSelectedNews(Verb::Open);
}

void ListCommands::OnPrintNews() {
  handOverSelectedNews(Verb::Print);
}

void ListCommands::handOverSelectedNews(Verb verb) {
  QListWidget* list = window_.newsList();
  MessageBoxes& messages = window_.services().messages;
  if (list->count() == 0) {
    messages.stop(kNoNewsEntries);
    return;
  }
  const std::vector<int> rows = window_.selectedRows(list);
  if (rows.empty()) {
    messages.stop(verb == Verb::Open ? "No news selected to open!" : "No news selected to print!");
    return;
  }
  Shell& shell = window_.services().shell;
  const auto& table = window_.state().newsTable;
  for (int row : rows) {
    const auto k = static_cast<std::size_t>(row);
    const std::string path = k < table.size()
                                 ? ArticlePath(window_.workspace().newsDir, table[k].fileName)
                                 : std::string();
    // A name that would leave NewsDir is not handed to the shell at all.
    int code = kShellFileNotFound;
    if (!path.empty()) code = verb == Verb::Open ? shell.open(path) : shell.print(path);
    if (code <= 32) window_.ShowShellError(code);
  }
}

void ListCommands::OnDeleteNews() {
  MessageBoxes& messages = window_.services().messages;
  if (!messages.question(kReallyDeleteText)) return;
  QListWidget* list = window_.newsList();
  if (list->count() == 0) {
    messages.stop(kNoNewsEntries);
    return;
  }
  std::vector<std::string> selected;
  for (int row : window_.selectedRows(list)) selected.push_back(CBrantorDlg::lineText(list, row));
  const NewsCollection collection = CollectNewsTexts(selected);
  for (int i = 0; i < collection.surplus; ++i)
    messages.information("You can only delete up to 100 news entries!");
  if (collection.texts.empty()) {
    messages.stop("No news selected to delete!");
    return;
  }

  std::vector<std::string> lines = CBrantorDlg::lines(list);
  const NewsRemoval removal =
      RemoveNewsEntries(lines, std::span<NewsRecord>(window_.state().newsTable), collection.texts);
  // From the last row up, so the rows still to go keep their numbers.
  for (auto it = removal.rows.rbegin(); it != removal.rows.rend(); ++it) delete list->takeItem(*it);
  for (const std::string& fileName : removal.fileNames)
    DeleteArticleFile(window_.services().files, window_.workspace().newsDir, fileName);
  window_.UpdateListCaptions(kCaptionNews);
}

void ListCommands::OnDeleteAllNews() {
  if (!window_.services().messages.question(kReallyDeleteText)) return;
  QListWidget* list = window_.newsList();
  DeleteAllNewsEntries(window_.services().files, window_.workspace().newsDir,
                       std::span<NewsRecord>(window_.state().newsTable),
                       static_cast<std::size_t>(list->count()));
  list->clear();
  window_.UpdateListCaptions(kCaptionNews);
}

}  // namespace pw
