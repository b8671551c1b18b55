// pellwick news get and news search beside a window in the same folder:
// the window holds the news list, news get leaves it alone, and a search
// finds what the window stored before its list is saved.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <filesystem>

#include "app/news_list_lock.h"
#include "archive/gui/news_search_dialog.h"
#include "cli/cli_fixture.h"
#include "support/gui/main_window_fixture.h"
#include "support/raw_http_server.h"
#include "transfer/gui/transfer_gui_support.h"

namespace pw {
namespace {

using test::MainWindowHarness;
using test::ProgramEnd;
using test::RawResponse;
using test::ReadFile;
using test::ShownMessage;

// Runs the command-line program on workDir and returns its exit code and output. A non-empty input
// is first written to input.txt in that same folder and given to the child as its inFile; with an
// empty input no inFile is set.
ProgramEnd Pellwick(const std::string& workDir, const std::vector<std::string>& args,
                    const std::string& input = {}) {
  std::vector<std::string> command{test::kPellwick, "--workdir", workDir};
  command.insert(command.end(), args.begin(), args.end());
  test::ChildOptions options;
  if (!input.empty()) {
    test::WriteFile(workDir + "/input.txt", input);
    options.inFile = workDir + "/input.txt";
  }
  return test::RunProgram(command, test::PlainEnvironment(), options);
}

// Takes one folder through three states: the window open with the list, the window with an article
// stored but its list not yet saved, and the window gone. A command line run in each state shows
// what the lock refuses and what it lets through.
TEST(NewsBesideTheWindow, NewsGetStopsWhileTheWindowHasTheListAndSearchSeesTheWindowsArticles) {
  test::RawHttpServer server;
  // The page repeats the request's target and the word merger, so a search for merger matches
  // whatever was fetched from here.
  server.setHandler(
      [](const test::RawRequest& r) { return RawResponse::Ok("<p>" + r.target + " merger</p>"); });
  MainWindowHarness h;
  // The list file has two lines for each article, the title and then the file name, so this seeds
  // a single article.
  h.seed("n_list.txt", "Old\r\nnews0.html\r\n");
  CBrantorDlg& w = h.start();
  test::WriteFile(w.workspace().newsDir + "news0.html", "<p>old merger</p>");
  EXPECT_TRUE(w.holdsNewsList());
  const std::string dir = h.dir.path();

  // An input line is title, tab, address. The refusal has to come before any fetch, so the list
  // file and the server's request log are checked along with the message.
  const ProgramEnd refused = Pellwick(dir, {"news", "get"}, "New\t" + server.url("/new") + "\n");
  EXPECT_EQ(refused.exitCode, 1);
  EXPECT_EQ(refused.err,
            "pellwick news get: the news list of this folder is open in a Pellwick window (or "
            "another news get is adding to it); nothing was fetched. Close the window and run "
            "news get again.\n");
  EXPECT_EQ(ReadFile(h.dir.file("n_list.txt")), "Old\r\nnews0.html\r\n");
  EXPECT_TRUE(test::RequestLines(server).empty());

  // The window stores an article; its list is saved only at Exit.
  EXPECT_EQ(Pellwick(dir, {"news", "search", "merger"}).out, "Old\tnews0.html\n");
  test::AddHeadline(w, "Fresh", server.url("/fresh"));
  test::SelectRows(w.headlines().widget(), {0});
  {
    // The braces end this object right after the click, so it is in force for the download alone.
    test::ModalAnswers dialogs;
    w.button(kIdGetNews)->click();
  }
  const ProgramEnd found = Pellwick(dir, {"news", "search", "merger"});
  EXPECT_EQ(found.exitCode, 0) << found.err;
  // news0.html is taken, so the window's article became news1.html. The search names it although
  // n_list.txt does not list it yet.
  EXPECT_EQ(found.out, "Old\tnews0.html\nFresh\tnews1.html\n");

  // OnExit saves the list, and only with the application gone is the lock file expected to be gone
  // too. Nothing below uses w after the reset.
  w.OnExit();
  h.app.reset();
  EXPECT_FALSE(test::PathExists(h.dir.file(kNewsListLockFile)));
  const ProgramEnd stored = Pellwick(dir, {"news", "get"}, "New\t" + server.url("/new") + "\n");
  EXPECT_EQ(stored.exitCode, 0) << stored.err;
  // The number goes on from the window's own article: news0.html and news1.html are in the saved
  // list, so the next is news2.html.
  EXPECT_EQ(stored.out, "New\tnews2.html\n");
}

// Search News ... for words, as a user types them after Ctrl+F.
void SearchInWindow(CBrantorDlg& w, const QString& words) {
  // The handler is set before the key press that opens the dialog. A dialog of another kind is
  // rejected, so that it closes and the test fails instead of waiting for an answer.
  test::WhenDialogOpens([words](QDialog* d) {
    auto* dialog = qobject_cast<NewsSearchDialog*>(d);
    if (!dialog) {
      ADD_FAILURE() << "not the search dialog";
      d->reject();
      return;
    }
    dialog->edit()->setText(words);
    dialog->okButton()->click();
  });
  // A Qt shortcut normally fires only in the active window, so the window is shown and activated
  // before the key goes to its news list.
  w.show();
  QApplication::setActiveWindow(&w);
  QTest::keyClick(w.news().widget(), Qt::Key_F, Qt::ControlModifier);
}

std::string Refusal(const std::string& command) {
  return "Another copy of Pellwick is working on the news list of this folder (pellwick news "
         "get, or a second window), so " +
         command + " cannot change it now.\nTry again when that copy is done.";
}

// Until the other copy lets the list go, the window changes neither the
// list nor the articles; then it reads the list as the other copy left it.
TEST(NewsBesideTheWindow, AWindowWithoutTheListWaitsForTheOtherCopyAndThenTakesItsList) {
  // HoldNewsList plays the other copy: this process takes the hold before the window starts and
  // gives it up with other.reset(). Before that the changing buttons must be refused; after it Get
  // News must work on the list as it then stands on disk.
  test::RawHttpServer server;
  server.setHandler(
      [](const test::RawRequest& r) { return RawResponse::Ok("<p>" + r.target + " merger</p>"); });
  MainWindowHarness h;
  h.seed("n_list.txt", "Old\r\nnews0.html\r\n");
  // No window has started yet, so the test makes the news folder itself before it seeds an article
  // there.
  std::filesystem::create_directory(h.dir.file("news"));
  h.seed("news/news0.html", "<p>old merger</p>");
  std::unique_ptr<HeldFile> other;
  Status error;
  ASSERT_EQ(HoldNewsList(h.fakes.files, MakeWorkspace(h.dir.path()), other, error),
            HeldFile::Hold::kHeld);
  CBrantorDlg& w = h.start();
  // Starting beside a held list shows a message of its own; it is dropped so that the comparison
  // below sees only the refusals.
  h.fakes.messages.shown.clear();

  // Both lists get a selected row, so each button has something to work on and the refusal comes
  // from the hold.
  test::AddHeadline(w, "Fresh", server.url("/fresh"));
  test::SelectRows(w.headlines().widget(), {0});
  test::SelectRows(w.news().widget(), {0});
  for (int id : {kIdGetNews, kIdDeleteNews, kIdDeleteAllNews}) w.button(id)->click();
  SearchInWindow(w, QStringLiteral("merger"));
  // Exactly three messages, in the order of the clicks: the search that follows them adds none.
  const std::vector<ShownMessage> refused = {{ShownMessage::kStop, Refusal("Get News ...")},
                                             {ShownMessage::kStop, Refusal("Delete News")},
                                             {ShownMessage::kStop, Refusal("Delete All")}};
  EXPECT_EQ(h.fakes.messages.shown, refused);
  EXPECT_EQ(w.news().selectedRows(), std::vector<int>{0});
  EXPECT_TRUE(test::RequestLines(server).empty());
  EXPECT_EQ(test::NewsRows(w),
            (std::vector<std::pair<std::string, std::string>>{{"Old", "news0.html"}}));
  EXPECT_EQ(ReadFile(h.dir.file("news/news0.html")), "<p>old merger</p>");

  // The other copy stores an article and is done.
  h.seed("n_list.txt", "Old\r\nnews0.html\r\nOther\r\nnews1.html\r\n");
  h.seed("news/news1.html", "<p>other merger</p>");
  // The list and the article are complete on disk before the hold is dropped, the state in which a
  // finished copy leaves the folder.
  other.reset();
  h.fakes.messages.shown.clear();
  SearchInWindow(w, QStringLiteral("merger"));
  // The window showed one row before, so a match in row 1 means that it has read the list again.
  EXPECT_EQ(w.news().selectedRows(), (std::vector<int>{0, 1}));
  {
    test::ModalAnswers dialogs;
    w.button(kIdGetNews)->click();
  }
  EXPECT_TRUE(w.holdsNewsList());
  EXPECT_EQ(test::NewsRows(w),
            (std::vector<std::pair<std::string, std::string>>{
                {"Old", "news0.html"}, {"Other", "news1.html"}, {"Fresh", "news2.html"}}));
  h.fakes.messages.shown.clear();
  w.OnExit();
  // Other is still there: the window added Fresh to the list it had read again and did not write
  // back the one from its start.
  EXPECT_EQ(ReadFile(h.dir.file("n_list.txt")),
            "Old\r\nnews0.html\r\nOther\r\nnews1.html\r\nFresh\r\nnews2.html\r\n");
  // A clean exit shows no message, so each one found is reported with its text.
  for (const ShownMessage& m : h.fakes.messages.shown) ADD_FAILURE() << m.text;
}

TEST(NewsBesideTheWindow, AWindowThatFindsTheListHeldDoesNotSaveIt) {
  MainWindowHarness h;
  h.seed("n_list.txt", "Old\r\nnews0.html\r\n");
  std::unique_ptr<HeldFile> hold;
  Status error;
  ASSERT_EQ(HoldNewsList(h.fakes.files, MakeWorkspace(h.dir.path()), hold, error),
            HeldFile::Hold::kHeld);
  // A copy of its own in this process: the lock is one per open file.
  CBrantorDlg& w = h.start();
  EXPECT_FALSE(w.holdsNewsList());
  ASSERT_EQ(h.fakes.messages.shown.size(), 1u);
  EXPECT_NE(h.fakes.messages.shown[0].text.find("Another copy of Pellwick is working on the news "
                                                "list of this folder"),
            std::string::npos);
  // The window's rows now differ from the file, so a save at exit would show up as news5.html in
  // n_list.txt.
  test::AddNews(w, "Added here", "news5.html");
  h.fakes.messages.shown.clear();
  w.OnExit();
  EXPECT_EQ(ReadFile(h.dir.file("n_list.txt")), "Old\r\nnews0.html\r\n");
  EXPECT_EQ(h.fakes.messages.shown,
            (std::vector<ShownMessage>{
                {ShownMessage::kInformation,
                 "n_list.txt was left as it was: another copy of Pellwick is working on it.\n"}}));
}

}  // namespace
}  // namespace pw
