/*
 * Drives the commands of the headlines and news lists in a real main window whose message boxes,
 * and mostly its shell, are fakes that record what they are asked. A test seeds n_list.txt, starts
 * the window, writes article files into its news folder, selects rows and runs a command by its id
 * or its button. It then compares the messages, shell calls, list lines, records and files on
 * disk. Two tests put a DesktopShell in place of the fake and run small scripts as lp and
 * xdg-open, so their results arrive only while the event loop runs.
 */
#include "lists/gui/list_commands.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <filesystem>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "app/gui/main_window.h"
#include "archive/news_search.h"
#include "platform/gui/event_loop_delivery.h"
#include "platform/gui/list_lines.h"
#include "platform/gui/text.h"
#include "support/desktop_programs.h"
#include "support/gui/main_window_fixture.h"
#include "support/pdf_text.h"
#include "support/scoped_env.h"

namespace pw {
namespace {

using test::Lines;
using test::MainWindowHarness;
using test::ReadFile;
using test::SelectRows;
using test::ShellCall;
using test::ShownMessage;
using test::WriteFile;
using Shown = std::vector<ShownMessage>;

constexpr char kReallyDelete[] = "Do you really want to delete ?";
constexpr char kNoEntries[] = "No entries found in news list!";

// n_list.txt from (display text, file name) pairs.
std::string NewsListFile(const std::vector<std::pair<std::string, std::string>>& entries) {
  // An entry takes two lines, the text and then the file name, both ended by CRLF.
  std::string file;
  for (const auto& [text, name] : entries) file += text + "\r\n" + name + "\r\n";
  return file;
}

// Entries "n0".."n<count-1>" with files news0.html... that exist.
struct NewsWindow {
  // The list must be seeded before start() for the window to come up with these entries. The
  // article files can only follow afterwards, since their folder is taken from the running
  // window's workspace. A count of 0 gives an empty list.
  explicit NewsWindow(int count) {
    std::vector<std::pair<std::string, std::string>> entries;
    for (int i = 0; i < count; ++i)
      entries.emplace_back("n" + std::to_string(i), "news" + std::to_string(i) + ".html");
    h.seed("n_list.txt", NewsListFile(entries));
    h.start();
    for (const auto& e : entries) WriteFile(newsDir() + e.second, "<html>" + e.first);
  }
  CBrantorDlg& w() { return h.window(); }
  std::string newsDir() { return h.window().workspace().newsDir; }
  std::string caption() { return FromQString(w().caption(kIdNewsCaption)->text()); }
  Shown& shown() { return h.fakes.messages.shown; }
  MainWindowHarness h;
};

// The range is half open: Rows(0, 3) gives 0, 1, 2.
std::vector<int> Rows(int from, int to) {
  std::vector<int> rows;
  for (int r = from; r < to; ++r) rows.push_back(r);
  return rows;
}

TEST(SelectAll, EmptyListsSayNoEntries) {
  NewsWindow f(0);
  f.w().button(kIdSelectAllHeadlines)->click();
  f.w().button(kIdSelectAllNews)->click();
  EXPECT_EQ(f.shown(), (Shown{{ShownMessage::kStop, "No entries found in headlines list!"},
                              {ShownMessage::kStop, kNoEntries}}));
}

TEST(SelectAll, SelectsEveryLineAndKeepsSelectedOnes) {
  NewsWindow f(4);
  // Three headlines against four news entries, so a command that worked on the wrong list or used
  // the wrong count would show.
  for (int i = 0; i < 3; ++i) f.w().headlines().append({"", "h" + std::to_string(i)});
  struct Case {
    int id;
    QListWidget* list;
  } cases[] = {{kIdSelectAllHeadlines, f.w().headlines().widget()},
               {kIdSelectAllNews, f.w().news().widget()}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    const std::vector<int> all = Rows(0, c.list->count());
    // One row is selected beforehand: the command has to add the others without switching this one
    // off.
    SelectRows(c.list, {1});
    f.w().runCommand(c.id);
    EXPECT_EQ(SelectedRows(c.list), all);
    f.w().runCommand(c.id);  // all selected already
    EXPECT_EQ(SelectedRows(c.list), all);
  }
  EXPECT_TRUE(f.shown().empty());
}

TEST(ViewAndPrintNews, EmptyListOrNothingSelectedAsksNothingOfTheShell) {
  struct Case {
    int id;
    const char* nothingSelected;
  } cases[] = {{kIdViewNews, "No news selected to open!"},
               {kIdPrintNews, "No news selected to print!"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    // The empty list is reported as such, before any question of selection; only a list with
    // entries gets the message about nothing being selected.
    NewsWindow empty(0);
    empty.w().runCommand(c.id);
    EXPECT_EQ(empty.shown(), (Shown{{ShownMessage::kStop, kNoEntries}}));

    NewsWindow f(2);
    f.w().runCommand(c.id);
    EXPECT_EQ(f.shown(), (Shown{{ShownMessage::kStop, c.nothingSelected}}));
    EXPECT_TRUE(f.h.fakes.shell.calls.empty());
  }
}

TEST(ViewAndPrintNews, FailureIsReportedAndTheNextEntryStillGoes) {
  for (auto [id, verb] : {std::pair{kIdViewNews, "open"}, std::pair{kIdPrintNews, "print"}}) {
    SCOPED_TRACE(verb);
    NewsWindow f(3);
    SelectRows(f.w().news().widget(), {0, 2});
    // Two results for the two selected rows: 31 counts as a failure, the second as success. The
    // single message expected below shows that the failure was reported once and did not stop the
    // loop over the selection.
    f.h.fakes.shell.results = {{31}, {kShellSuccess}};
    f.w().button(id)->click();
    // Print names the job by the article's file.
    const std::string folder = id == kIdViewNews ? f.newsDir() : "";
    EXPECT_EQ(f.h.fakes.shell.calls, (std::vector<ShellCall>{{verb, folder + "news0.html"},
                                                             {verb, folder + "news2.html"}}));
    EXPECT_EQ(f.shown(), (Shown{{ShownMessage::kStop,
                                 "File has no linked program to process this action. Create a link "
                                 "in Explorer-Desktop-Options."}}));
  }
}

TEST(PrintNews, PrintsThePageAsLaidOutInTheEncodingItDeclares) {
  MainWindowHarness h;
  h.seed(
      "n_list.txt",
      NewsListFile({{"plain", "news0.html"}, {"utf-8", "news1.html"}, {"koi8-r", "news2.html"}}));
  h.start();
  const std::string newsDir = h.window().workspace().newsDir;
  // This page declares no charset, so its bytes are read as windows-1252: E9 is é, and 93 and 94
  // are the curly quotes.
  WriteFile(newsDir + "news0.html",
            "<html><head><title>Markets</title></head><body><p>Caf\xe9 \x93up\x94</p></body>");
  // The same é takes two bytes here and the euro sign three; read with the default of the first
  // page they would print as several wrong characters.
  WriteFile(newsDir + "news1.html", "<meta charset=utf-8><p>Caf\xc3\xa9 \xe2\x82\xac 10</p>");
  // The six bytes spell the Russian word only in koi8-r, so the charset has to be taken from the
  // http-equiv form too.
  WriteFile(newsDir + "news2.html",
            "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=koi8-r\">"
            "<p>\xf0\xd2\xc9\xd7\xc5\xd4</p>");
  h.window().runCommand(kIdSelectAllNews);
  h.window().runCommand(kIdPrintNews);
  EXPECT_EQ(h.fakes.shell.calls,
            (std::vector<ShellCall>{
                {"print", "news0.html"}, {"print", "news1.html"}, {"print", "news2.html"}}));
  const char* expected[] = {"Café “up”", "Café € 10", "Привет"};
  // Asserted, not just expected, because the loop below indexes printed up to 2.
  ASSERT_EQ(h.fakes.shell.printed.size(), 3u);
  for (std::size_t i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    const std::string& pdf = h.fakes.shell.printed[i];
    ASSERT_TRUE(test::LooksLikePdf(pdf));
    const std::string text = test::PdfText(pdf);
    EXPECT_NE(text.find(expected[i]), std::string::npos) << text;
    // Neither markup nor the title in the head may reach the paper; "Markets" stands only in the
    // title of the first page.
    for (const char* source : {"<p>", "meta", "charset", "Markets"})
      EXPECT_EQ(text.find(source), std::string::npos) << source;
  }
  EXPECT_TRUE(h.fakes.messages.shown.empty());
}

TEST(PrintNews, ArticleThatCannotBeReadIsNamedAndTheNextStillGoes) {
  MainWindowHarness h;
  // Set before start() and equal to 1 MB, the figure that the second message quotes.
  h.settings.maxPageBytes = 1 << 20;
  // news0.html is never written; the other three names become an oversized file, a folder and a
  // good page. The good one comes last, so it prints only if none of the three failures ends the
  // run.
  h.seed("n_list.txt", NewsListFile({{"gone", "news0.html"},
                                     {"too large", "news1.html"},
                                     {"a folder", "news2.html"},
                                     {"fine", "news3.html"}}));
  h.start();
  const std::string newsDir = h.window().workspace().newsDir;
  test::WriteLongFile(newsDir + "news1.html", "<p>", 'x', 1 << 20, "</p>");
  ASSERT_EQ(::mkdir((newsDir + "news2.html").c_str(), 0777), 0);
  WriteFile(newsDir + "news3.html", "<p>fine</p>");
  h.window().runCommand(kIdSelectAllNews);
  h.window().runCommand(kIdPrintNews);
  // Pages that could not be read do not reach the shell at all.
  EXPECT_EQ(h.fakes.shell.calls, (std::vector<ShellCall>{{"print", "news3.html"}}));
  const Shown& shown = h.fakes.messages.shown;
  ASSERT_EQ(shown.size(), 3u);
  EXPECT_EQ(shown[0], (ShownMessage{ShownMessage::kStop, "File not found."}));
  EXPECT_EQ(shown[1], (ShownMessage{ShownMessage::kStop,
                                    "Cannot read " + newsDir +
                                        "news1.html: larger than 1 MB, the size limit "
                                        "(--max-page-mb)\nThe article was not printed."}));
  // For the folder only the kind of message and the path in it are checked, not the rest of the
  // wording.
  EXPECT_EQ(shown[2].kind, ShownMessage::kStop);
  EXPECT_NE(shown[2].text.find(newsDir + "news2.html"), std::string::npos) << shown[2].text;
}

// lp as the desktop has it, started for real: it gets the laid-out page
// on its standard input, and no file is left anywhere.
TEST(PrintNews, RealLpGetsTheDocumentAndNothingIsLeftBehind) {
  test::DesktopPrograms programs;
  const std::string args = programs.file("args"), document = programs.file("document");
  // The input is collected under a .part name and renamed at the end. The wait below watches for
  // the final name, so it cannot see a half-written document.
  programs.add("lp", "printf '%s\\n' \"$@\" > " + args + "\ncat > " + document + ".part\nmv " +
                         document + ".part " + document);
  MainWindowHarness h;
  test::ScopedTempDir temporary;
  // Temporary files made under TMPDIR would land in this folder, which starts empty and is listed
  // at the end.
  test::ScopedEnv tmpdir("TMPDIR", temporary.path());
  DesktopShell shell(h.fakes.files, EventLoopDelivery());
  // The real shell has to be in place before start().
  h.shell = &shell;
  h.seed("n_list.txt", NewsListFile({{"first", "news0.html"}}));
  h.start();
  WriteFile(h.window().workspace().newsDir + "news0.html", "<h1>Shares up</h1>");
  SelectRows(h.window().news().widget(), {0});
  h.window().runCommand(kIdPrintNews);
  // qWaitFor keeps the event loop running while it waits, for at most 10 seconds.
  ASSERT_TRUE(QTest::qWaitFor([&] { return test::FileExists(document); }, 10000));
  // lp takes the job's title after -t. No file argument follows, which is why the document must
  // arrive on standard input.
  EXPECT_EQ(ReadFile(args), "-t\nnews0.html\n");
  EXPECT_NE(test::PdfText(ReadFile(document)).find("Shares up"), std::string::npos);
  EXPECT_EQ(test::FilesIn(temporary.path()), std::vector<std::string>{});
  EXPECT_TRUE(h.fakes.messages.shown.empty());
}

// The desktop's own programs, started for real: what they say when they
// fail reaches the user once they have ended, through the event loop.
TEST(ViewAndPrintNews, FailingDesktopProgramIsReportedInItsOwnWords) {
  test::DesktopPrograms programs;
  // The script puts its first argument into the error text, so the message also proves which path
  // xdg-open was given.
  programs.add("xdg-open", "echo \"xdg-open: no method available for opening '$1'\" >&2\nexit 3");
  programs.add("lp", "echo 'lp: Error - No default destination.' >&2\nexit 1");
  for (auto [id, verb] : {std::pair{kIdViewNews, "open"}, std::pair{kIdPrintNews, "print"}}) {
    SCOPED_TRACE(verb);
    MainWindowHarness h;
    DesktopShell shell(h.fakes.files, EventLoopDelivery());
    h.shell = &shell;
    h.seed("n_list.txt", NewsListFile({{"first", "news0.html"}, {"second", "news1.html"}}));
    h.start();
    const std::string newsDir = h.window().workspace().newsDir;
    WriteFile(newsDir + "news0.html", "<html>first</html>");
    WriteFile(newsDir + "news1.html", "<html>second</html>");
    SelectRows(h.window().news().widget(), {0, 1});
    h.window().button(id)->click();
    // Nothing can have been reported yet: delivery needs the event loop, which runs only in the
    // wait below.
    EXPECT_TRUE(h.fakes.messages.shown.empty());  // the click did not wait
    ASSERT_TRUE(QTest::qWaitFor([&] { return h.fakes.messages.shown.size() == 2; }, 10000));
    // Left open at the folder; the file name and the closing quote are added for each entry below.
    const std::string view = "xdg-open: no method available for opening '" + newsDir;
    const Shown expected =
        id == kIdViewNews ? Shown{{ShownMessage::kStop, view + "news0.html'"},
                                  {ShownMessage::kStop, view + "news1.html'"}}
                          : Shown{{ShownMessage::kStop, "lp: Error - No default destination."},
                                  {ShownMessage::kStop, "lp: Error - No default destination."}};
    // The two programs run independently and may end in either order, so the messages are compared
    // as multisets.
    std::multiset<ShownMessage> got(h.fakes.messages.shown.begin(), h.fakes.messages.shown.end());
    EXPECT_EQ(got, std::multiset<ShownMessage>(expected.begin(), expected.end()));
  }
}

TEST(DeleteNews, AsksFirstThenFindsNothingToDo) {
  {
    // The question comes first even for an empty list. No answer is queued here, and the command
    // goes on past the question, so the fake's default answer is yes.
    NewsWindow f(0);
    f.w().runCommand(kIdDeleteNews);
    EXPECT_EQ(f.shown(),
              (Shown{{ShownMessage::kQuestion, kReallyDelete}, {ShownMessage::kStop, kNoEntries}}));
  }
  {
    NewsWindow f(2);
    f.w().runCommand(kIdDeleteNews);
    EXPECT_EQ(f.shown(), (Shown{{ShownMessage::kQuestion, kReallyDelete},
                                {ShownMessage::kStop, "No news selected to delete!"}}));
    EXPECT_EQ(Lines(f.w().news().widget()).size(), 2u);
  }
  {
    NewsWindow f(2);
    SelectRows(f.w().news().widget(), {0, 1});
    // With the answer no, even a full selection leaves lines, files and caption alone.
    f.h.fakes.messages.answers = {false};
    f.w().runCommand(kIdDeleteNews);
    EXPECT_EQ(f.shown(), (Shown{{ShownMessage::kQuestion, kReallyDelete}}));
    EXPECT_EQ(Lines(f.w().news().widget()).size(), 2u);
    EXPECT_TRUE(test::FileExists(f.newsDir() + "news0.html"));
    // The caption from startup has two blanks before the bracket, while a delete writes it with
    // one, as in "Newslist [3]:    ". The two blanks show that it was not written again.
    EXPECT_EQ(f.caption(), "Newslist  [2]:    ");  // untouched
  }
}

// A run takes the first 100 selected entries and reports each one beyond that with its own
// message. With 102 selected, n100 and n101 give two messages and stay in the list, so both cases
// end with the same three entries.
TEST(DeleteNews, AtMostAHundredEntriesPerRun) {
  struct Case {
    int selected;
    int limitMessages;
  } cases[] = {{100, 0}, {102, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.selected);
    // 103 entries, so that at least one stays unselected in both cases.
    NewsWindow f(103);
    SelectRows(f.w().news().widget(), Rows(0, c.selected));
    f.w().runCommand(kIdDeleteNews);

    Shown expected{{ShownMessage::kQuestion, kReallyDelete}};
    for (int i = 0; i < c.limitMessages; ++i)
      expected.push_back(
          {ShownMessage::kInformation, "You can only delete up to 100 news entries!"});
    EXPECT_EQ(f.shown(), expected);

    std::vector<std::string> left;
    for (int i = 100; i < 103; ++i) left.push_back("n" + std::to_string(i));
    EXPECT_EQ(Lines(f.w().news().widget()), left);
    // The files must follow the same cut as the lines: news0 to news99 are gone, news100 to
    // news102 remain.
    for (int i = 0; i < 103; ++i)
      EXPECT_EQ(test::FileExists(f.newsDir() + "news" + std::to_string(i) + ".html"), i >= 100)
          << i;
    // The surviving records have moved to the front of the table: record 0 now holds n100 with
    // news100.html.
    for (std::size_t k = 0; k < 3; ++k) {
      EXPECT_EQ(f.h.state().newsTable[k].text, left[k]);
      EXPECT_EQ(f.h.state().newsTable[k].fileName, "news" + std::to_string(100 + k) + ".html");
    }
    // The first slot after the survivors must be cleared, or it would still name a file that no
    // longer belongs to a line.
    EXPECT_EQ(f.h.state().newsTable[3].fileName, "");
    EXPECT_EQ(f.caption(), "Newslist [3]:    ");
  }
}

TEST(DeleteNews, EqualTextsGoTooAndRecordsMoveUpInStep) {
  MainWindowHarness h;
  h.seed("n_list.txt", NewsListFile({{"A", "news0.html"},
                                     {"B", "news1.html"},
                                     {"A", "news2.html"},
                                     {"A", "news3.html"},
                                     {"C", "news4.html"}}));
  CBrantorDlg& w = h.start();
  const std::string newsDir = w.workspace().newsDir;
  for (int i = 0; i < 5; ++i) WriteFile(newsDir + "news" + std::to_string(i) + ".html", "x");
  // Row 0 gives the text "A". Removing it leaves B A A C and the pass goes on at row 1, which is
  // news2 and goes as well. That leaves B A C with the pass at row 2, so news3, now at row 1, is
  // never looked at.
  SelectRows(w.news().widget(), {0});
  w.runCommand(kIdDeleteNews);

  // news2 is not selected but has the same text; news3 moved up into its
  // place and is not compared in that pass.
  EXPECT_EQ(Lines(w.news().widget()), (std::vector<std::string>{"B", "A", "C"}));
  for (int i = 0; i < 5; ++i)
    EXPECT_EQ(test::FileExists(newsDir + "news" + std::to_string(i) + ".html"), i != 0 && i != 2)
        << i;
  EXPECT_EQ(FromQString(w.caption(kIdNewsCaption)->text()), "Newslist [3]:    ");

  // The entry that moved up opens its own file.
  h.fakes.shell.calls.clear();
  // Row 1 was news1.html before the delete. Opening news3.html shows that the records moved
  // together with the lines.
  SelectRows(w.news().widget(), {1});
  w.runCommand(kIdViewNews);
  EXPECT_EQ(h.fakes.shell.calls, (std::vector<ShellCall>{{"open", newsDir + "news3.html"}}));

  // Leaving the window writes the list back, and text and file name must still be paired there.
  w.OnExit();
  EXPECT_EQ(ReadFile(h.dir.file("n_list.txt")),
            "B\r\nnews1.html\r\nA\r\nnews3.html\r\nC\r\nnews4.html\r\n");
}

TEST(DeleteNews, FileAlreadyGoneStillRemovesTheEntry) {
  NewsWindow f(2);
  // The file disappears behind the window's back. The delete must treat that as done: the entry
  // goes and no message follows the question.
  std::filesystem::remove(f.newsDir() + "news1.html");
  SelectRows(f.w().news().widget(), {1});
  f.w().runCommand(kIdDeleteNews);
  EXPECT_EQ(Lines(f.w().news().widget()), (std::vector<std::string>{"n0"}));
  EXPECT_EQ(f.shown(), (Shown{{ShownMessage::kQuestion, kReallyDelete}}));
}

TEST(DeleteAllNews, DeletesEveryFileAndEmptiesTheTable) {
  NewsWindow f(3);
  // One queued answer: the first run is refused, and the second falls back to the default yes.
  f.h.fakes.messages.answers = {false};
  f.w().runCommand(kIdDeleteAllNews);
  EXPECT_EQ(Lines(f.w().news().widget()).size(), 3u);
  EXPECT_TRUE(test::FileExists(f.newsDir() + "news0.html"));

  f.w().button(kIdDeleteAllNews)->click();
  // The messages add up over both runs, hence two questions.
  EXPECT_EQ(f.shown(), (Shown{{ShownMessage::kQuestion, kReallyDelete},
                              {ShownMessage::kQuestion, kReallyDelete}}));
  EXPECT_EQ(f.w().news().widget()->count(), 0);
  for (int i = 0; i < 3; ++i) {
    EXPECT_FALSE(test::FileExists(f.newsDir() + "news" + std::to_string(i) + ".html")) << i;
    EXPECT_EQ(f.h.state().newsTable[static_cast<std::size_t>(i)].fileName, "") << i;
    EXPECT_EQ(f.h.state().newsTable[static_cast<std::size_t>(i)].text, "") << i;
  }
  EXPECT_EQ(f.caption(), "Newslist [0]:    ");

  // Unlike Delete News, this command does not report an empty list; the question is the third and
  // last message.
  f.w().runCommand(kIdDeleteAllNews);  // empty list: asks, then the caption only
  EXPECT_EQ(f.shown().size(), 3u);
  EXPECT_EQ(f.caption(), "Newslist [0]:    ");
}

TEST(DeleteNews, ThePagesGoWithTheFoldersOfTheirFilesAndTheirPlaceInTheIndex) {
  NewsWindow f(3);
  for (int i = 0; i < 3; ++i) {
    // A page newsN.html keeps its pictures and other parts in a folder newsN_files beside it,
    // which must share its fate.
    const std::string folder = f.newsDir() + "news" + std::to_string(i) + "_files";
    std::filesystem::create_directory(folder);
    WriteFile(folder + "/0.png", "picture");
    WriteFile(f.newsDir() + "news" + std::to_string(i) + ".html", "<p>merger</p>");
  }
  NewsQuery merger;
  merger.words = {"merger"};
  // Searches again on each call with the records the window holds at that moment, so the count
  // follows the deletes.
  auto found = [&] {
    const NewsSearchResult r = SearchNews(f.h.fakes.files, f.newsDir(), f.w().news().records(),
                                          false, merger, std::uint64_t{1} << 20);
    return r.matches.size();
  };
  // The count of 3 before any delete makes the later 2 and 0 meaningful.
  ASSERT_EQ(found(), 3u);
  SelectRows(f.w().news().widget(), {1});
  f.w().runCommand(kIdDeleteNews);
  // PathExists, because the second name is a folder and not a file.
  EXPECT_FALSE(test::PathExists(f.newsDir() + "news1.html"));
  EXPECT_FALSE(test::PathExists(f.newsDir() + "news1_files"));
  EXPECT_TRUE(test::FileExists(f.newsDir() + "news0_files/0.png"));
  EXPECT_EQ(found(), 2u);

  f.w().runCommand(kIdDeleteAllNews);
  // The search index lives in the same folder and is the one thing that outlasts Delete All News.
  EXPECT_EQ(test::FilesIn(f.newsDir()), std::vector<std::string>{"index.sqlite"});
  EXPECT_EQ(found(), 0u);
}

// File names in n_list.txt that do not name a file inside NewsDir: nothing
// is asked of the shell or the file system for them.
TEST(NewsFileNames, NamesOutsideNewsDirAreNeverTouched) {
  MainWindowHarness h;
  // The sentinel lies beside the news folder, so "../sentinel.txt" and its absolute path both lead
  // to it.
  const std::string sentinel = h.dir.file("sentinel.txt");
  h.seed("sentinel.txt", "keep");
  // The last line has a text but no line with a file name after it; it still becomes a fourth
  // entry, with an empty name.
  h.seed("n_list.txt",
         NewsListFile({{"up", "../sentinel.txt"}, {"absolute", sentinel}, {"dir", ".."}}) +
             "no file line\r\n");
  CBrantorDlg& w = h.start();
  ASSERT_EQ(w.news().widget()->count(), 4);
  ASSERT_EQ(h.state().newsTable[3].fileName, "");

  for (int id : {kIdViewNews, kIdPrintNews}) {
    SCOPED_TRACE(id);
    // Both commands share one window, so the messages of the first must not be counted for the
    // second.
    h.fakes.messages.shown.clear();
    SelectRows(w.news().widget(), {0, 1, 2, 3});
    w.runCommand(id);
    EXPECT_TRUE(h.fakes.shell.calls.empty());
    // One message for each of the four entries: a name that is refused looks to the user like a
    // missing file.
    EXPECT_EQ(h.fakes.messages.shown, Shown(4, {ShownMessage::kStop, "File not found."}));
  }

  // Takes the entries "up" and the one without a name. The entries go even though no file is
  // deleted for them.
  SelectRows(w.news().widget(), {0, 3});
  w.runCommand(kIdDeleteNews);
  EXPECT_EQ(Lines(w.news().widget()), (std::vector<std::string>{"absolute", "dir"}));
  EXPECT_TRUE(test::FileExists(sentinel));

  // Now the absolute path and ".." are left, and following either would hit the sentinel or the
  // folder above.
  w.runCommand(kIdDeleteAllNews);
  EXPECT_EQ(w.news().widget()->count(), 0);
  EXPECT_TRUE(test::FileExists(sentinel));
  EXPECT_EQ(ReadFile(sentinel), "keep");
  EXPECT_TRUE(test::DirectoryExists(h.dir.file("news")));
}

}  // namespace
}  // namespace pw
