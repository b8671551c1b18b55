// Search News ... in the window menu and Ctrl+F: the words asked for, the
// matching Newslist lines selected, the best scrolled into view.
#include "archive/gui/news_search_command.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTest>

#include "archive/gui/news_search_dialog.h"
#include "platform/gui/text.h"
#include "support/gui/main_window_fixture.h"

namespace pw {
namespace {

using test::MainWindowHarness;
using test::ShownMessage;
using test::WriteFile;

std::vector<int> SelectedRows(CBrantorDlg& w) {
  return w.news().selectedRows();
}

// A window whose Newslist holds four articles.
struct SearchWindow {
  SearchWindow() {
    // Each entry takes two lines, its text and its file name, so row i of the Newslist stands for
    // news<i>.html.
    h.seed("n_list.txt",
           "980608: ACME - One\r\nnews0.html\r\n980608: GLBX - Two\r\nnews1.html\r\n"
           "980609: ACME - Three\r\nnews2.html\r\n980609: OIL - Four\r\nnews3.html\r\n");
    std::filesystem::create_directory(h.dir.file("news"));
    h.seed("news/news0.html", "<p>a merger among many other words of a long text</p>");
    h.seed("news/news1.html", "<p>oil</p>");
    h.seed("news/news2.html", "<p>Merger, merger</p>");
    // F3 is the accented o of Windows-1252; the page declares no encoding.
    h.seed("news/news3.html", "<p>fusi\xF3n</p>");
    h.start();
  }
  // Ctrl+F, the words typed, OK.
  void search(const QString& words) {
    // Set up before the key is sent, so that it is ready when the dialog opens.
    test::WhenDialogOpens([words, this](QDialog* d) {
      auto* dialog = qobject_cast<NewsSearchDialog*>(d);
      if (!dialog) {
        ADD_FAILURE() << "not the search dialog";
        // Closes the unexpected dialog, so that the test fails instead of waiting on it.
        d->reject();
        return;
      }
      // Read before setText overwrites it: this is what the dialog proposed on opening.
      offered = dialog->edit()->text();
      dialog->edit()->setText(words);
      dialog->okButton()->click();
    });
    w().show();
    // Qt delivers a shortcut only in the active window, so the key would be lost without this.
    QApplication::setActiveWindow(&w());
    QTest::keyClick(w().news().widget(), Qt::Key_F, Qt::ControlModifier);
  }
  CBrantorDlg& w() { return h.window(); }

  MainWindowHarness h;
  QString offered;
};

TEST(SearchNews, CtrlFSelectsTheMatchingLinesBestFirstInView) {
  SearchWindow s;
  // Rows 1 and 3 do not match, so the check below shows that a search replaces the selection and
  // does not add to it.
  test::SelectRows(s.w().news().widget(), {1, 3});
  s.search(QStringLiteral("MERGER"));
  EXPECT_EQ(SelectedRows(s.w()), (std::vector<int>{0, 2}));
  // news2 holds the word twice in two words, news0 once in ten, so row 2 is the best match
  // although row 0 comes first in the list.
  EXPECT_EQ(s.w().news().widget()->currentRow(), 2);
  EXPECT_TRUE(s.h.fakes.messages.shown.empty());
  // The words come again; a phrase in quotes, an accent not typed.
  s.search(QStringLiteral("\"fusion\""));
  EXPECT_EQ(s.offered, QStringLiteral("MERGER"));
  EXPECT_EQ(SelectedRows(s.w()), (std::vector<int>{3}));
}

TEST(SearchNews, TheWindowMenuHasItAndSaysWhenNothingMatches) {
  SearchWindow s;
  QAction* item = nullptr;
  for (QAction* a : test::SystemMenu(s.w())->actions())
    if (a->text() == QStringLiteral("&Search News ...")) item = a;
  // Stops the test here if the menu lacks the item, since the lines below use the pointer.
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(item->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_F));
  test::WhenDialogOpens([](QDialog* d) {
    auto* dialog = qobject_cast<NewsSearchDialog*>(d);
    ASSERT_NE(dialog, nullptr);
    dialog->edit()->setText(QStringLiteral("zebra"));
    dialog->okButton()->click();
  });
  item->trigger();
  EXPECT_TRUE(SelectedRows(s.w()).empty());
  EXPECT_EQ(s.h.fakes.messages.shown,
            (std::vector<ShownMessage>{
                {ShownMessage::kInformation, "No article in the news list holds these words."}}));
  // Shown messages add up and the whole list is compared, so the first one is cleared.
  s.h.fakes.messages.shown.clear();
  // Words without a letter or digit get a stop message of their own, apart from a search that ran
  // and found nothing.
  s.search(QStringLiteral("?! ..."));
  EXPECT_EQ(s.h.fakes.messages.shown,
            (std::vector<ShownMessage>{
                {ShownMessage::kStop,
                 "Nothing to search for: the words hold only blanks and punctuation."}}));
}

TEST(SearchNews, ADamagedIndexIsBuiltAgainAndSaidSo) {
  SearchWindow s;
  // Builds the index, so that there is a file to damage below.
  s.search(QStringLiteral("merger"));
  const std::string list = test::ReadFile(s.h.dir.file("n_list.txt"));
  WriteFile(s.h.dir.file("news/index.sqlite"), "this is no database");
  s.search(QStringLiteral("merger"));
  EXPECT_EQ(SelectedRows(s.w()), (std::vector<int>{0, 2}));
  s.search(QStringLiteral("zebra"));
  // The notice comes once, from the search that met the damage. The search for "zebra" uses the
  // new index and adds only its own message.
  EXPECT_EQ(s.h.fakes.messages.shown,
            (std::vector<ShownMessage>{
                {ShownMessage::kInformation,
                 "The search index was damaged; it was built anew from the articles."},
                {ShownMessage::kInformation, "No article in the news list holds these words."}}));
  // The repair writes the index alone: the list and the article are byte for byte as before.
  EXPECT_EQ(test::ReadFile(s.h.dir.file("n_list.txt")), list);
  EXPECT_EQ(test::ReadFile(s.h.dir.file("news/news2.html")), "<p>Merger, merger</p>");
}

TEST(SearchNews, AnEmptyNewslistHasNothingToSearch) {
  MainWindowHarness h;
  CBrantorDlg& w = h.start();
  NewsSearchCommand command(w);
  // No dialog handler is set up here: the command must stop at the empty list before it asks for
  // words.
  command.OnSearchNews();
  EXPECT_EQ(h.fakes.messages.shown,
            (std::vector<ShownMessage>{{ShownMessage::kStop, "No entries found in news list!"}}));
}

TEST(SearchWords, SplitAtBlanksWithQuotedPhrasesKept) {
  // Blanks outside quotes separate and yield no empty words; the two blanks inside the phrase are
  // kept. The empty pair of quotes gives nothing, and the accented letter arrives as UTF-8.
  EXPECT_EQ(SearchWords(QStringLiteral("  acme \"big  merger\" caf\u00E9 \"\" ")),
            (std::vector<std::string>{"acme", "big  merger", "caf\xC3\xA9"}));
}

}  // namespace
}  // namespace pw
