/*
 * Carries out the buttons of the two lists by reading rows and records from the window and passing
 * them to the shell, the printer or the archive. Viewing and printing share one loop over the
 * selected rows and part only at the last step. Both delete commands first ask whether the list
 * may change and then for confirmation; they take the entries out of the list before their
 * articles, and refresh the captions last.
 */
#include "lists/gui/list_commands.h"

#include <string>
#include <vector>

#include "app/gui/command_host.h"
#include "app/messages.h"
#include "archive/article_archive.h"
#include "lists/article_charset.h"
#include "lists/article_path.h"
#include "lists/news_delete.h"
#include "platform/gui/charset_text.h"
#include "platform/gui/pdf_document.h"
#include "platform/gui/text.h"
#include "platform/shell.h"

namespace pw {

namespace {

constexpr char kNoNewsEntries[] = "No entries found in news list!";

}  // namespace

void ListCommands::OnSelectAllHeadlines() {
  HeadlineList& list = window_.headlines();
  if (list.count() == 0) {
    window_.services().messages.stop(kNoHeadlineEntriesText);
    return;
  }
  list.selectAll();
}

void ListCommands::OnSelectAllNews() {
  NewsList& list = window_.news();
  if (list.count() == 0) {
    window_.services().messages.stop(kNoNewsEntries);
    return;
  }
  list.selectAll();
}

void ListCommands::OnViewNews() {
  handOverSelectedNews(Verb::kOpen);
}

void ListCommands::OnPrintNews() {
  handOverSelectedNews(Verb::kPrint);
}

// An empty list and an empty selection each get their own message. After that each selected row is
// handled by itself: a bad name or an unreadable article is reported and the loop goes on with the
// next row.
void ListCommands::handOverSelectedNews(Verb verb) {
  const NewsList& list = window_.news();
  MessageBoxes& messages = window_.services().messages;
  if (list.count() == 0) {
    messages.stop(kNoNewsEntries);
    return;
  }
  const std::vector<int> rows = list.selectedRows();
  if (rows.empty()) {
    messages.stop(verb == Verb::kOpen ? "No news selected to open!" : "No news selected to print!");
    return;
  }
  for (int row : rows) {
    const std::string& fileName = list.record(row).fileName;
    const std::string path = window_.workspace().article(fileName);
    // A name that would leave NewsDir is not handed to the shell at all.
    if (path.empty())
      window_.ShowShellError({kShellFileNotFound});
    else if (verb == Verb::kOpen)
      window_.services().shell.open(path, window_.shellReport());
    else
      printArticle(path, fileName);
  }
}

// Reads the article within the maxPageBytes setting, decodes it by the charset it declares, lays
// it out as a PDF and passes that to the shell, which reports through the window's shellReport.
void ListCommands::printArticle(const std::string& path, const std::string& fileName) {
  Services& services = window_.services();
  std::string bytes;
  if (Status s = ReadArticle(services.files, path, window_.settings().maxPageBytes, bytes);
      !s.ok()) {
    // A missing file gets the same report as an unusable name in handOverSelectedNews; other
    // failures, such as a page over the limit, show the text of the status.
    if (s.isNotFound())
      window_.ShowShellError({kShellFileNotFound});
    else
      services.messages.stop(s.message() + "\nThe article was not printed.");
    return;
  }
  // The printer gets the page as a browser shows it, not its source.
  const QString page = DecodeCharset(bytes, DeclaredCharset(bytes));
  bytes.clear();
  services.shell.print(HtmlToPdf(page, ToQString(fileName)), fileName, window_.shellReport());
}

void ListCommands::OnDeleteNews() {
  MessageBoxes& messages = window_.services().messages;
  if (!window_.mayChangeNewsList("Delete News")) return;
  if (!messages.question(kReallyDeleteText)) return;
  NewsList& list = window_.news();
  if (list.count() == 0) {
    messages.stop(kNoNewsEntries);
    return;
  }
  // The texts, not the row numbers, go into the plan, as PlanNewsRemoval looks the rows up again
  // by text.
  std::vector<std::string> selected;
  for (int row : list.selectedRows()) selected.push_back(list.record(row).text);
  const NewsCollection collection = CollectNewsTexts(selected);
  // With 103 entries selected, surplus is 3: the message comes three times, and the run then goes
  // on with the first 100.
  for (int i = 0; i < collection.surplus; ++i)
    messages.information("You can only delete up to 100 news entries!");
  if (collection.texts.empty()) {
    messages.stop("No news selected to delete!");
    return;
  }

  // Planned before any row goes: the row numbers and file names are taken from the list as it
  // stands now, and would no longer match once rows are removed.
  const NewsRemoval removal = PlanNewsRemoval(list.lines(), list.records(), collection.texts);
  list.removeRows(removal.rows);
  deleteArticles(removal.fileNames);
  window_.UpdateListCaptions(CaptionKind::kNews);
}

void ListCommands::OnDeleteAllNews() {
  if (!window_.mayChangeNewsList("Delete All")) return;
  if (!window_.services().messages.question(kReallyDeleteText)) return;
  NewsList& list = window_.news();
  // The names are copied out first, since deleteArticles needs them after the list has been
  // cleared.
  std::vector<std::string> fileNames;
  for (const NewsRecord& r : list.records()) fileNames.push_back(r.fileName);
  list.clear();
  deleteArticles(fileNames);
  window_.UpdateListCaptions(CaptionKind::kNews);
}

void ListCommands::deleteArticles(const std::vector<std::string>& fileNames) {
  // Each page with the folder of its files and its place in the search index.
  DeleteStoredArticles(window_.services().files, window_.workspace().newsDir, fileNames);
}

}  // namespace pw
