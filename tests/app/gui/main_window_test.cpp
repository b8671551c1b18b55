/*
 * Drives the main window, CBrantorDlg, from start to exit and checks what it leaves on disk, on
 * screen and in the faked message boxes and shell. A window test builds a MainWindowHarness, seeds
 * files in its folder and then calls start(), because the clean-up and the loading of the lists
 * under test happen there. The test then acts on the window and reads back h.fakes.messages.shown,
 * h.fakes.shell.calls and the files. Answers, shell results, clock values and file faults have to
 * be set before the call that uses them. Paths that must survive are compared by content, so a
 * file rewritten with something else counts as a failure too.
 */
#include "app/gui/main_window.h"

#include <dlfcn.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QWindow>
#include <cstring>
#include <filesystem>

#include "app/gui/add_ticker_dialog.h"
#include "app/gui/message_dialog.h"
#include "app/gui/status_bar.h"
#include "platform/gui/list_lines.h"
#include "platform/gui/text.h"
#include "support/gui/main_window_fixture.h"
#include "support/real_files.h"

namespace pw {
namespace {

using test::Lines;
using test::MainWindowHarness;
using test::ReadFile;
using test::ShellCall;
using test::ShownMessage;
using test::WriteFile;

// Turns the label's text back into a byte string, so the tests compare captions exactly, with the
// padding blanks at the end included.
std::string CaptionText(CBrantorDlg& w, int id) {
  return FromQString(w.caption(id)->text());
}

// Nothing is seeded, so each folder and file found afterwards was made by start() itself. The
// empty message list shows that a first start is not reported to the user as a problem.
TEST(MainWindowStart, EmptyFolderGetsFoldersListFilesAndZeroCaptions) {
  MainWindowHarness h;
  CBrantorDlg& w = h.start();
  EXPECT_TRUE(test::DirectoryExists(h.dir.file("ticker")));
  EXPECT_TRUE(test::DirectoryExists(h.dir.file("news")));
  EXPECT_TRUE(test::FileExists(h.dir.file("t_list.txt")));
  EXPECT_TRUE(test::FileExists(h.dir.file("n_list.txt")));
  // With a count of one digit the three captions are 18 characters each: a shorter title gets more
  // blanks before or after the bracket.
  EXPECT_EQ(CaptionText(w, kIdTickerCaption), "Tickerlist [0]:   ");
  EXPECT_EQ(CaptionText(w, kIdHeadlinesCaption), "Headlines [0]:    ");
  EXPECT_EQ(CaptionText(w, kIdNewsCaption), "Newslist  [0]:    ");
  EXPECT_TRUE(test::CompleteListBox(w)->isChecked());
  EXPECT_EQ(w.statusText(0), "...");
  EXPECT_EQ(w.statusText(1), "...");
  EXPECT_EQ(w.workspace().tickerDir, h.dir.path() + "/ticker/");
  EXPECT_TRUE(h.fakes.messages.shown.empty());
}

// RTLD_NOLOAD makes dlopen return a handle only if the library is in the process already, so
// asking does not load it. A successful call still adds a reference, which dlclose gives back;
// without that the question itself would keep the library in memory.
bool HttpLibraryLoaded() {
  void* handle = ::dlopen("libcurl.so.4", RTLD_NOW | RTLD_NOLOAD);
  if (handle) ::dlclose(handle);
  return handle != nullptr;
}

// libcurl with its TLS libraries is several megabytes of memory that a
// window which downloads nothing never needs.
TEST(MainWindowStart, TheHttpLibraryIsNotLoadedUntilADownloadStarts) {
  // ctest runs each test in a process of its own; a run of the whole
  // program may have downloaded before.
  if (HttpLibraryLoaded()) GTEST_SKIP() << "an earlier test of this process loaded it";
  MainWindowHarness h;
  CBrantorDlg& w = h.start();
  w.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
  // Long after the first paint, as a user looks at the window.
  QTest::qWait(300);
  // This holds only if neither building the window nor anything run by the event loop in those 300
  // ms has pulled the library in.
  EXPECT_FALSE(HttpLibraryLoaded());
}

// Getting the current folder fails with ENOENT here, and the message has to carry the system's
// text for that error. The refusal must come before any folder or file is made.
TEST(MainWindowStart, UnreadableCurrentFolderRefusesToStartAndTouchesNothing) {
  MainWindowHarness h;
  // A current folder that has been deleted cannot be read.
  const std::string gone = h.dir.file("gone");
  ASSERT_EQ(::mkdir(gone.c_str(), 0777), 0);
  // The folder has to be entered before it is removed: Linux lets a process stay in a removed
  // folder, but nobody can enter one.
  ASSERT_EQ(::chdir(gone.c_str()), 0);
  ASSERT_EQ(::rmdir(gone.c_str()), 0);
  // Where an empty WorkDir would have put the data.
  const char* rootPaths[] = {"/ticker", "/news", "/t_list.txt", "/n_list.txt"};
  // The machine running the test may have entries of these names in its root, so their presence is
  // noted before start() and compared afterwards, rather than expected to be false.
  std::vector<bool> before;
  for (const char* p : rootPaths) before.push_back(test::PathExists(p));

  // start() still hands back a window after the refusal; it is one that was never shown and has an
  // empty workDir.
  CBrantorDlg& w = h.start();
  ASSERT_EQ(h.fakes.messages.shown.size(), 1u);
  EXPECT_EQ(h.fakes.messages.shown[0].kind, ShownMessage::kStop);
  EXPECT_NE(h.fakes.messages.shown[0].text.find(
                "Pellwick cannot start: the current folder cannot be read (No such file or "
                "directory)."),
            std::string::npos)
      << h.fakes.messages.shown[0].text;
  for (std::size_t i = 0; i < before.size(); ++i)
    EXPECT_EQ(test::PathExists(rootPaths[i]), before[i]) << rootPaths[i];
  // The folder "gone" is removed again by now, so an empty harness folder proves that start() put
  // nothing there either.
  EXPECT_TRUE(std::filesystem::is_empty(h.dir.path()));
  EXPECT_EQ(w.workspace().workDir, "");
  EXPECT_FALSE(h.app->started());
  // A further InitInstance() call returns 1 while the program is not started, and the window stays
  // hidden after it.
  EXPECT_EQ(h.app->InitInstance(), 1);
  EXPECT_FALSE(w.isVisible());
}

// A temporary goes only if its name is that of a file the program writes in that very folder,
// followed by ".tmp" and eight hex digits. Whatever misses one of these conditions belongs to the
// user and has to stay.
TEST(MainWindowStart, LeftoverTemporariesOfOurFilesAreRemoved) {
  MainWindowHarness h;
  ASSERT_EQ(::mkdir(h.dir.file("ticker").c_str(), 0777), 0);
  ASSERT_EQ(::mkdir(h.dir.file("news").c_str(), 0777), 0);
  ASSERT_EQ(::mkdir(h.dir.file("charts").c_str(), 0777), 0);
  const std::vector<std::string> leftovers = {
      "ticker/ABC.html.tmp0123abcd",   "news/news3.html.tmp89abcdef",
      "t_list.txt.tmp00000000",        "n_list.txt.tmpa1b2c3d4",
      "charts/ABC.html.tmp0123abcd",   "charts/ABCBar.gif.tmp0123abcd",
      "charts/ABCVol.gif.tmpffff0000", "seen.txt.tmp01234567",
      "news/index.sqlite.tmp0123abcd", "news/index.sqlite.shard.tmp89abcdef"};
  // Each name fails the rule in its own way: "ABC.html.tmp0123abc" has seven digits instead of
  // eight, "t_list.txt.tmp0123abcd.old" goes on after them, "mine.txt" and "notes.txt" are not the
  // program's files, and "ABCBar.gif" is a name for charts, not for ticker.
  const std::vector<std::string> others = {"ticker/ABC.html",
                                           "ticker/ABC.html.tmp0123abc",
                                           "mine.txt.tmp0123abcd",
                                           "t_list.txt.tmp0123abcd.old",
                                           "news/notes.txt.tmp0123abcd",
                                           "news/index.sqlite",
                                           "news/index.sqlite.bak.tmp0123abcd",
                                           "charts/ABCBar.gif",
                                           "charts/notes.txt.tmp0123abcd",
                                           "ticker/ABCBar.gif.tmp0123abcd"};
  // The two groups get different contents, so the check for "keep" below also shows that the
  // survivors were not rewritten.
  for (const std::string& name : leftovers) h.seed(name, "half a page");
  for (const std::string& name : others) h.seed(name, "keep");
  h.start();
  for (const std::string& name : leftovers)
    EXPECT_FALSE(test::PathExists(h.dir.file(name))) << name;
  for (const std::string& name : others) EXPECT_EQ(ReadFile(h.dir.file(name)), "keep") << name;
  EXPECT_TRUE(h.fakes.messages.shown.empty());
}

// An article whose files were still coming when its copy was killed (its
// marker beside the folder left behind): the temporaries in its folder go;
// the files that came, a temporary another copy is still writing, a folder
// another copy is still filling and what a link in a folder's place names
// stay.
TEST(MainWindowStart, TheTemporariesOfACutShortArticleGoButNotWhatACopyHolds) {
  MainWindowHarness h;
  test::ScopedTempDir elsewhere;
  // news5_files is not made here, because a link takes its place further down.
  for (const char* dir : {"news", "news/news3_files", "news/news4_files", "news/news6_files"})
    ASSERT_EQ(::mkdir(h.dir.file(dir).c_str(), 0777), 0);
  for (const char* marker : {"news/news3_files.tmp00000001", "news/news4_files.tmp00000002",
                             "news/news5_files.tmp00000003"})
    h.seed(marker, "");
  // The marker of news6_files is held as if another copy were running. The returned object has to
  // live until start() is over: its hold is what protects the temporary in that folder.
  const std::unique_ptr<HeldFile> filling =
      test::HeldByAnotherCopy(h.dir.file("news/news6_files.tmp00000004"), "");
  ASSERT_TRUE(filling);
  const std::vector<std::string> leftovers = {"news/news3_files/0.png.tmp0123abcd",
                                              "news/news3_files/1.css.tmp89abcdef",
                                              "news/news4_files/12.img.tmpffff0000"};
  // "news6_files/0.png.tmp0123abcd" has the same form as the leftover in news3_files that goes;
  // only the held marker of its folder spares it. "mine.txt.tmp0123abcd" stays because of its
  // name, though its folder is cleaned.
  const std::vector<std::string> others = {"news/news3_files/0.png", "news/news3_files/2.css",
                                           "news/news3_files/mine.txt.tmp0123abcd",
                                           "news/news6_files/0.png.tmp0123abcd"};
  for (const std::string& name : leftovers) h.seed(name, "half a picture");
  for (const std::string& name : others) h.seed(name, "keep");
  // news4_files has a free marker and is cleaned, yet this one temporary in it is held. It must
  // stay while its neighbour "12.img.tmpffff0000" goes, so the hold counts for each file as well
  // as for each folder.
  const std::unique_ptr<HeldFile> held =
      test::HeldByAnotherCopy(h.dir.file("news/news4_files/3.gif.tmp01234567"), "coming");
  ASSERT_TRUE(held);
  // The name is one that would be removed from an article's folder, so the file survives only if
  // the clean-up does not go through the link made next.
  WriteFile(elsewhere.file("0.png.tmp0123abcd"), "not ours");
  // The marker of news5_files is removed all the same: it is a file beside the link and not behind
  // it.
  ASSERT_EQ(::symlink(elsewhere.path().c_str(), h.dir.file("news/news5_files").c_str()), 0);
  h.start();
  for (const std::string& name : leftovers)
    EXPECT_FALSE(test::PathExists(h.dir.file(name))) << name;
  for (const char* marker : {"news/news3_files.tmp00000001", "news/news4_files.tmp00000002",
                             "news/news5_files.tmp00000003"})
    EXPECT_FALSE(test::PathExists(h.dir.file(marker))) << marker;
  for (const std::string& name : others) EXPECT_EQ(ReadFile(h.dir.file(name)), "keep") << name;
  EXPECT_EQ(ReadFile(h.dir.file("news/news4_files/3.gif.tmp01234567")), "coming");
  EXPECT_EQ(ReadFile(elsewhere.file("0.png.tmp0123abcd")), "not ours");
  EXPECT_TRUE(h.fakes.messages.shown.empty());
}

// The decrypted portfolio that a copy killed with its Portfolio Manager
// open left behind goes at the next start; one that a running copy holds
// stays, and so does a link of that name, never followed.
TEST(MainWindowStart, ALeftoverPlaintextGoesUnlessACopyHoldsIt) {
  {
    MainWindowHarness h;
    h.seed("usaic.tmp", "HEADER_START\r\r\nsecret holdings\r\r\n");
    ASSERT_EQ(::chmod(h.dir.file("usaic.tmp").c_str(), 0600), 0);
    h.start();
    EXPECT_FALSE(test::PathExists(h.dir.file("usaic.tmp")));
    EXPECT_TRUE(h.fakes.messages.shown.empty());
  }
  {
    MainWindowHarness h;
    // The name is the one removed in the first block; the hold alone makes the difference. As
    // above, the object has to outlive start().
    const std::unique_ptr<HeldFile> held =
        test::HeldByAnotherCopy(h.dir.file("usaic.tmp"), "open in another copy");
    ASSERT_TRUE(held);
    h.start();
    EXPECT_EQ(ReadFile(h.dir.file("usaic.tmp")), "open in another copy");
  }
  {
    MainWindowHarness h;
    test::ScopedTempDir elsewhere;
    WriteFile(elsewhere.file("victim"), "the victim");
    ASSERT_EQ(::symlink(elsewhere.file("victim").c_str(), h.dir.file("usaic.tmp").c_str()), 0);
    h.start();
    // symlink_status looks at the link itself. A check that follows links would report on the
    // victim and could not tell whether the link is still there.
    EXPECT_EQ(std::filesystem::symlink_status(h.dir.file("usaic.tmp")).type(),
              std::filesystem::file_type::symlink);
    EXPECT_EQ(ReadFile(elsewhere.file("victim")), "the victim");
  }
}

// Follows both lists from file to window and back. In t_list.txt each line is an entry; in
// n_list.txt a title and its file name take turns, so four lines make two entries.
TEST(MainWindowStart, ListsComeBackExactlyAfterExit) {
  MainWindowHarness h;
  h.seed("t_list.txt", "MSFT\r\n\r\nIBM \r\nacme\r\n");
  // The byte E9 on its own is not valid UTF-8. Reading the file as UTF-8 would lose it, and the
  // list could not be written back byte for byte.
  h.seed("n_list.txt", "A\r\nnews0.html\r\n\xE9t\xE9\r\nnews1.html\r\n");
  CBrantorDlg& w = h.start();
  // The blank line is dropped, the blank after "IBM" is kept, and the order ignores case: sorted
  // by bytes, "acme" would come after "MSFT".
  EXPECT_EQ(Lines(w.tickers().widget()), (std::vector<std::string>{"acme", "IBM ", "MSFT"}));
  EXPECT_EQ(Lines(w.news().widget()), (std::vector<std::string>{"A", "\xE9t\xE9"}));
  EXPECT_EQ(FromQString(w.news().widget()->item(1)->text()), "\xE9t\xE9");
  // Row 1 of the list and entry 1 of newsTable belong together; the list shows the title and the
  // table keeps the file name.
  EXPECT_EQ(h.state().newsTable[1].fileName, "news1.html");
  EXPECT_EQ(CaptionText(w, kIdTickerCaption), "Tickerlist [3]:   ");
  EXPECT_EQ(CaptionText(w, kIdNewsCaption), "Newslist  [2]:    ");

  w.OnExit();
  EXPECT_EQ(w.result(), QDialog::Rejected);
  // The file is written from the list as shown, hence sorted and without the blank line. The news
  // list comes back unchanged.
  EXPECT_EQ(ReadFile(h.dir.file("t_list.txt")), "acme\r\nIBM \r\nMSFT\r\n");
  EXPECT_EQ(ReadFile(h.dir.file("n_list.txt")), "A\r\nnews0.html\r\n\xE9t\xE9\r\nnews1.html\r\n");
}

// The first OnExit() is cancelled and must leave a window that still works with its list, because
// the second one runs on the same window and has to ask again.
TEST(MainWindowExit, WriteFailureKeepsWindowAndListsUnlessUserQuits) {
  MainWindowHarness h;
  h.seed("t_list.txt", "IBM\r\n");
  CBrantorDlg& w = h.start();
  w.show();
  // n_list.txt replaced by a folder cannot be rewritten.
  std::remove(h.dir.file("n_list.txt").c_str());
  // Done after start(), so that the list was read normally and only the writing at exit fails.
  ASSERT_EQ(::mkdir(h.dir.file("n_list.txt").c_str(), 0777), 0);
  h.fakes.messages.answers = {false};  // Cancel: keep Pellwick open
  w.OnExit();
  ASSERT_EQ(h.fakes.messages.shown.size(), 1u);
  EXPECT_EQ(h.fakes.messages.shown[0].kind, ShownMessage::kQuestion);
  EXPECT_NE(h.fakes.messages.shown[0].text.find("n_list.txt"), std::string::npos);
  EXPECT_TRUE(w.isVisible());
  EXPECT_EQ(Lines(w.tickers().widget()), (std::vector<std::string>{"IBM"}));

  h.fakes.messages.answers = {true};  // OK: quit without saving
  w.OnExit();
  EXPECT_FALSE(w.isVisible());
}

TEST(MainWindowExit, FullDiskOrRefusedRenameLeavesTheListFileAsItWas) {
  using Op = test::FaultyFileSystem::Op;
  // The two cases stop the saving at different stages: while the new content is written, and when
  // the finished temporary is to take the list's name. The old file has to be whole after both.
  struct Case {
    const char* file;
    Op op;
    int error;
  } cases[] = {
      {"t_list.txt", Op::kWrite, ENOSPC},
      {"n_list.txt", Op::kRename, EBUSY},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    MainWindowHarness h;
    h.seed("t_list.txt", "IBM\r\n");
    h.seed("n_list.txt", "IBM - news\r\nnews0.html\r\n");
    CBrantorDlg& w = h.start();
    w.show();
    // The fault is set only after start(), so loading and clean-up run undisturbed and the failure
    // falls on the saving in OnExit().
    h.fakes.files.fail(c.op, h.dir.file(c.file), c.error);
    h.fakes.messages.answers = {false};  // Cancel: keep Pellwick open
    w.OnExit();
    ASSERT_EQ(h.fakes.messages.shown.size(), 1u);
    EXPECT_NE(h.fakes.messages.shown[0].text.find(c.file), std::string::npos);
    // The reason has to travel from the failed file operation to the question: for ENOSPC the user
    // reads the system's words for a full disk.
    EXPECT_NE(h.fakes.messages.shown[0].text.find(std::strerror(c.error)), std::string::npos)
        << h.fakes.messages.shown[0].text;
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(ReadFile(h.dir.file("t_list.txt")), "IBM\r\n");
    EXPECT_EQ(ReadFile(h.dir.file("n_list.txt")), "IBM - news\r\nnews0.html\r\n");
    // The two list files, the two folders and the news list's lock: no
    // temporary left.
    int entries = 0;
    for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(h.dir.path()))
      ++entries;
    EXPECT_EQ(entries, 5);
  }
}

// What stands at a path, for telling whether it was written over: the
// kind of file, a link's target and a folder's file.
std::string Footprint(const std::string& path) {
  struct stat st {};
  // lstat describes a link itself. With stat, a link replaced by a copy of what it names would
  // leave the same footprint.
  if (::lstat(path.c_str(), &st) != 0) return "nothing";
  if (S_ISLNK(st.st_mode)) {
    char target[4096];
    ssize_t n = ::readlink(path.c_str(), target, sizeof target);
    // readlink adds no closing zero, so the string is built from the returned length; a failure
    // gives -1, which counts as an empty target.
    return "link to " + std::string(target, n > 0 ? static_cast<std::size_t>(n) : 0);
  }
  if (S_ISDIR(st.st_mode)) return "folder holding " + ReadFile(path + "/keep");
  // Has to be answered before the read below: opening a fifo for reading waits for a writer, and
  // there is none, so the test would hang.
  if (S_ISFIFO(st.st_mode)) return "fifo";
  return "file holding " + ReadFile(path);
}

TEST(MainWindowExit, ListFileThatCouldNotBeReadWholeIsNeverWrittenOver) {
  // Things at a list file's path that are there but cannot be read; none
  // of them is stopped by permission bits, so they hold for root as well.
  struct Case {
    const char* name;
    // A plain function pointer, so the lambdas cannot capture anything and get the harness folder
    // as a parameter. They return void because the ASSERT macros leave their function with a bare
    // return.
    void (*make)(const std::string& path, const std::string& folder);
  } cases[] = {
      {"folder",
       [](const std::string& path, const std::string&) {
         ASSERT_EQ(::mkdir(path.c_str(), 0777), 0);
         WriteFile(path + "/keep", "IBM\r\nMSFT\r\nSAP\r\n");
       }},
      {"link to a folder",
       [](const std::string& path, const std::string& folder) {
         ASSERT_EQ(::mkdir((folder + "/elsewhere").c_str(), 0777), 0);
         WriteFile(folder + "/elsewhere/keep", "IBM\r\n");
         // A relative target is looked up from the folder that holds the link, so "elsewhere" is
         // the folder made two steps before.
         ASSERT_EQ(::symlink("elsewhere", path.c_str()), 0);
       }},
      // Reading the memory of a process at address 0 fails with EIO.
      {"read error",
       [](const std::string& path, const std::string&) {
         ASSERT_EQ(::symlink("/proc/self/mem", path.c_str()), 0);
       }},
      {"fifo", [](const std::string& path,
                  const std::string&) { ASSERT_EQ(::mkfifo(path.c_str(), 0666), 0); }},
  };
  for (const char* file : {"t_list.txt", "n_list.txt"}) {
    const bool tickers = std::string(file) == "t_list.txt";
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(file) + ", " + c.name);
      MainWindowHarness h;
      const std::string path = h.dir.file(file);
      c.make(path, h.dir.path());
      // Taken before start(), so the comparison after Exit covers damage done at either point.
      const std::string before = Footprint(path);
      CBrantorDlg& w = h.start();
      ASSERT_EQ(h.fakes.messages.shown.size(), 1u);
      EXPECT_EQ(h.fakes.messages.shown[0].kind, ShownMessage::kStop);
      // Refers into the vector of shown messages, which may move its elements when it grows. It is
      // used only before OnExit() adds the second message.
      const std::string& notice = h.fakes.messages.shown[0].text;
      EXPECT_NE(notice.find(path), std::string::npos) << notice;
      EXPECT_NE(notice.find(std::string("leaves ") + file + " as it is at Exit"), std::string::npos)
          << notice;

      w.show();
      // Gives the ticker list something to save. When t_list.txt is the unreadable file the new
      // entry must not reach it; when n_list.txt is, the entry must be in t_list.txt after Exit.
      AppendLine(w.tickers().widget(), "NEW");
      w.OnExit();
      EXPECT_FALSE(w.isVisible());
      EXPECT_EQ(Footprint(path), before);
      // Said once, and nothing asked: there is nothing to decide.
      ASSERT_EQ(h.fakes.messages.shown.size(), 2u);
      EXPECT_EQ(h.fakes.messages.shown[1].kind, ShownMessage::kInformation);
      EXPECT_NE(h.fakes.messages.shown[1].text.find(std::string(file) + " was left as it was"),
                std::string::npos)
          << h.fakes.messages.shown[1].text;
      // The other list is saved as always.
      if (tickers) {
        // No news was loaded or added, so the other list is saved as an empty file.
        EXPECT_EQ(ReadFile(h.dir.file("n_list.txt")), "");
      } else {
        EXPECT_EQ(ReadFile(h.dir.file("t_list.txt")), "NEW\r\n");
      }
    }
  }
}

// A plain QDialog answers Escape by hiding itself and saves nothing. The saved "NEW" shows that
// both ways out go through the same saving as the Exit command.
TEST(MainWindowExit, EscapeAndCloseBoxRunExit) {
  for (bool useEscape : {true, false}) {
    MainWindowHarness h;
    CBrantorDlg& w = h.start();
    w.show();
    AppendLine(w.tickers().widget(), "NEW");
    if (useEscape) {
      QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
      QApplication::sendEvent(&w, &esc);
    } else {
      w.close();
    }
    EXPECT_FALSE(w.isVisible()) << useEscape;
    EXPECT_EQ(ReadFile(h.dir.file("t_list.txt")), "NEW\r\n") << useEscape;
  }
}

TEST(MainWindowExit, GuardCanRefuse) {
  MainWindowHarness h;
  CBrantorDlg& w = h.start();
  w.show();
  // The guard is asked when the window is about to close; false keeps it open.
  w.setExitGuard([] { return false; });
  w.close();
  EXPECT_TRUE(w.isVisible());
}

TEST(MainWindowCaptions, FourFormats) {
  MainWindowHarness h;
  CBrantorDlg& w = h.start();
  // Adding entries does not touch the captions. They change only with UpdateListCaptions, as the
  // headlines caption shows below: it still says 0 after one headline was added and the news
  // caption renewed.
  for (int i = 0; i < 12; ++i) w.news().append({"", "n" + std::to_string(i)});
  w.headlines().append({"", "h"});
  w.UpdateListCaptions(CaptionKind::kNews);
  // Renewed alone, the news caption has one blank before the bracket; renewed with kAll it has
  // two, as at the end of this test.
  EXPECT_EQ(CaptionText(w, kIdNewsCaption), "Newslist [12]:    ");
  EXPECT_EQ(CaptionText(w, kIdHeadlinesCaption), "Headlines [0]:    ");
  w.UpdateListCaptions(CaptionKind::kHeadlines);
  EXPECT_EQ(CaptionText(w, kIdHeadlinesCaption), "Headlines [1]:    ");
  w.UpdateListCaptions(static_cast<CaptionKind>(7));  // any other kind does nothing
  w.UpdateListCaptions(CaptionKind::kAll);
  EXPECT_EQ(CaptionText(w, kIdNewsCaption), "Newslist  [12]:    ");
  EXPECT_EQ(CaptionText(w, kIdTickerCaption), "Tickerlist [0]:   ");
}

// The bar shows the finished steps as a share of the total, and the elapsed time is the clock's
// value less the one kept at kStart.
TEST(MainWindowProgress, StepsElapsedAndReset) {
  MainWindowHarness h;
  CBrantorDlg& w = h.start();
  h.fakes.clock.ms = 1000;
  w.ShowElapsed(ElapsedMode::kStart);
  EXPECT_EQ(w.statusText(1), "Start");
  std::vector<int> seen;
  // The position comes from the number of steps and is cut to a whole number: 100/3 gives 33,
  // 200/3 gives 66, and the last step gives exactly 100. Adding 33 three times would end at 99.
  for (int i = 0; i < 3; ++i) {
    w.StepProgress(3);
    seen.push_back(test::ProgressBar(w)->value());
  }
  EXPECT_EQ(seen, (std::vector<int>{33, 66, 100}));
  // 3456 - 1000 = 2456 ms, which is rounded to one decimal as 2.5; cutting it off would give 2.4.
  // Likewise 12345 ms gives 12.3.
  h.fakes.clock.ms = 3456;
  w.ShowElapsed(ElapsedMode::kElapsed);
  EXPECT_EQ(w.statusText(1), "2.5 sec.");
  h.fakes.clock.ms = 1000 + 12345;
  w.ShowElapsed(ElapsedMode::kElapsed);
  EXPECT_EQ(w.statusText(1), "12.3 sec.");
  // An unknown mode leaves the text as it was.
  w.ShowElapsed(static_cast<ElapsedMode>(5));
  EXPECT_EQ(w.statusText(1), "12.3 sec.");
  w.ShowElapsed(ElapsedMode::kIdle);
  EXPECT_EQ(w.statusText(1), "...");
  // Must clear the count of steps as well as the bar. The next call adds 3 steps of 7, 300/7 cut
  // to 42; with the 3 earlier steps still counted it would show 85.
  w.ResetProgress();
  EXPECT_EQ(test::ProgressBar(w)->value(), 0);
  // Several pages at once count as that many steps.
  w.StepProgress(7, 3);
  EXPECT_EQ(test::ProgressBar(w)->value(), 42);
  w.StepProgress(7, 4);
  EXPECT_EQ(test::ProgressBar(w)->value(), 100);
}

TEST(MainWindowLayout, TemplateControlsAndStatusSplit) {
  MainWindowHarness h;
  CBrantorDlg& w = h.start();
  // Turns the units of the dialog template into pixels for the dialog's font, so the expected
  // places follow the font of the machine.
  const DialogUnits u(DialogFont());
  // The client area lies inside the painted frame, below the caption, and
  // every control sits at its template place in it.
  const QPoint origin(3, 22);
  // The frame adds 3 pixels left and right, hence 6 in width, and 22 above and 3 below, hence 25
  // in height.
  EXPECT_EQ(w.size(), u.size(403, 309) + QSize(6, 25));
  EXPECT_EQ(w.clientRect(), QRect(origin, u.size(403, 309)));
  const struct {
    const char* name;
    QRect place;
  } places[] = {
      {"button2", u.rect(131, 274, 197, 18)},    {"button1048", u.rect(331, 274, 65, 24)},
      {"button1001", u.rect(4, 224, 116, 13)},   {"button1015", u.rect(4, 122, 59, 13)},
      {"button1005", u.rect(63, 122, 58, 13)},   {"button1023", u.rect(4, 136, 59, 13)},
      {"button1028", u.rect(63, 136, 58, 13)},   {"button1011", u.rect(132, 122, 65, 13)},
      {"button1003", u.rect(230, 123, 60, 13)},  {"button1027", u.rect(331, 122, 65, 13)},
      {"button1013", u.rect(132, 223, 65, 13)},  {"button1021", u.rect(197, 223, 65, 13)},
      {"button1026", u.rect(331, 223, 65, 13)},  {"button1009", u.rect(132, 236, 65, 13)},
      {"button1016", u.rect(197, 236, 65, 13)},  {"check1004", u.rect(4, 208, 121, 10)},
      {"list1010", u.rect(132, 14, 264, 107)},   {"static1019", u.rect(133, 5, 88, 8)},
      {"progress1012", u.rect(4, 245, 115, 14)}, {"static1018", u.rect(4, 5, 74, 8)},
      {"list1017", u.rect(132, 150, 264, 72)},   {"static1020", u.rect(132, 141, 83, 8)},
      {"button1022", u.rect(121, 15, 12, 15)},   {"list1032", u.rect(4, 14, 117, 107)},
      {"button1029", u.rect(4, 150, 59, 13)},
  };
  for (const auto& p : places) {
    // The controls are found by object name, so renaming one breaks this table even if it stays in
    // place.
    auto* control = w.findChild<QWidget*>(QString::fromLatin1(p.name));
    ASSERT_NE(control, nullptr) << p.name;
    EXPECT_EQ(control->geometry(), p.place.translated(origin)) << p.name;
  }
  QLabel* instructions = nullptr;
  for (QLabel* l : w.findChildren<QLabel*>())
    if (l->text().startsWith(QStringLiteral("Please select"))) instructions = l;
  ASSERT_NE(instructions, nullptr);
  EXPECT_EQ(instructions->geometry(), u.rect(1, 168, 128, 35).translated(origin));
  EXPECT_EQ(w.button(kIdFilterHeadlines)->text(), QStringLiteral(">"));
  // These commands exist and have their place, but are not offered without the allCommands
  // setting.
  for (int id : {kIdPortfolio, kIdOpenTicker, kIdChart}) {
    EXPECT_FALSE(w.button(id)->isEnabled()) << id;
    // isHidden() tells whether the control itself was hidden. isVisible() would be false for each
    // control here, since the window is not shown yet.
    EXPECT_TRUE(w.button(id)->isHidden()) << id;
  }
  EXPECT_EQ(StatusBar::partEdge(600), 500);
  w.show();
  // Along the bottom of the client area, split at five sixths of its width.
  const QRect status = test::StatusBarOf(w)->geometry();
  EXPECT_EQ(status.left(), w.clientRect().left());
  EXPECT_EQ(status.width(), w.clientRect().width());
  EXPECT_EQ(status.bottom(), w.clientRect().bottom());
  EXPECT_EQ(test::StatusBarOf(w)->part(0)->width(), StatusBar::partEdge(w.clientRect().width()));
  // The first tab stop, Exit, has the focus.
  QApplication::setActiveWindow(&w);
  // Qt reports a focus widget only while a window of the program is active, hence the call just
  // before.
  EXPECT_EQ(QApplication::focusWidget(), w.button(kIdExit));
}

TEST(MainWindowLayout, AllCommandsOffersEachHiddenCommandThatHasAHandler) {
  MainWindowHarness h;
  h.settings.allCommands = true;
  CBrantorDlg& w = h.start();
  const DialogUnits u(DialogFont());
  // Hidden and enabled are separate states, and a command counts as offered only when it is both
  // shown and enabled.
  auto offered = [&](int id) { return !w.button(id)->isHidden() && w.button(id)->isEnabled(); };
  // At their template places.
  const QPoint origin = w.clientRect().topLeft();
  EXPECT_EQ(w.button(kIdOpenTicker)->geometry(), u.rect(230, 123, 60, 13).translated(origin));
  // The place is fixed whether or not the command is offered; no handler has been registered for
  // the chart in this test yet.
  EXPECT_EQ(w.button(kIdPortfolio)->geometry(), u.rect(63, 136, 58, 13).translated(origin));
  EXPECT_EQ(w.button(kIdChart)->geometry(), u.rect(4, 150, 59, 13).translated(origin));
  EXPECT_TRUE(offered(kIdOpenTicker));
  // A command joins when its handler is registered, and leaves with it.
  int pressed = 0;
  w.setCommandHandler(kIdChart, [&] { ++pressed; });
  EXPECT_TRUE(offered(kIdChart));
  // click() does nothing on a disabled button, so the count also proves that the button really
  // works.
  w.button(kIdChart)->click();
  EXPECT_EQ(pressed, 1);
  // An empty handler takes the command away again: the button is hidden and disabled, not left
  // without effect.
  w.setCommandHandler(kIdChart, nullptr);
  EXPECT_FALSE(offered(kIdChart));
  EXPECT_TRUE(w.button(kIdChart)->isHidden());

  // Without the setting a handler changes nothing.
  MainWindowHarness plain;
  CBrantorDlg& p = plain.start();
  p.setCommandHandler(kIdChart, [] {});
  for (int id : kHiddenCommands) {
    EXPECT_TRUE(p.button(id)->isHidden()) << id;
    EXPECT_FALSE(p.button(id)->isEnabled()) << id;
  }
}

// Qt hands a parent's palette down to its children. The window is grey and the lists are yellow,
// so the buttons, scroll bars and status parts need the system's colours set against that.
TEST(MainWindowLayout, ButtonsScrollBarsAndStatusBarKeepTheSystemColours) {
  MainWindowHarness h;
  CBrantorDlg& w = h.start();
  // The application's palette is the reference, so the test does not depend on the colours of the
  // machine.
  const QPalette system = QGuiApplication::palette();
  std::vector<QWidget*> systemColoured = {test::StatusBarOf(w)->part(0),
                                          test::StatusBarOf(w)->part(1)};
  for (int id : {kIdExit, kIdGetTickerPages, kIdAddTicker, kIdGetNews, kIdFilterHeadlines})
    systemColoured.push_back(w.button(id));
  for (QListWidget* list : {w.tickers().widget(), w.headlines().widget(), w.news().widget()}) {
    systemColoured.push_back(list->verticalScrollBar());
    systemColoured.push_back(list->horizontalScrollBar());
    // The lists themselves take the program's colours.
    EXPECT_EQ(list->palette().color(QPalette::Base), QColor(255, 255, 191));
    EXPECT_EQ(list->palette().color(QPalette::Text), QColor(0, 111, 255));
  }
  for (QWidget* c : systemColoured) {
    for (QPalette::ColorRole role :
         {QPalette::Button, QPalette::ButtonText, QPalette::Window, QPalette::WindowText})
      EXPECT_EQ(c->palette().color(role), system.color(role))
          << c->metaObject()->className() << " " << c->objectName().toStdString() << " role "
          << role;
  }
  EXPECT_EQ(w.caption(kIdTickerCaption)->palette().color(QPalette::WindowText),
            QColor(255, 127, 127));
  EXPECT_EQ(test::CompleteListBox(w)->palette().color(QPalette::WindowText), QColor(255, 127, 127));
  EXPECT_EQ(w.palette().color(QPalette::Window), QColor(127, 127, 127));

  // The dialogs of the program keep them for their buttons as well.
  std::string handOver;
  CAddTick add(handOver, h.fakes.messages);
  CMessage message("text");
  CProgDlg about;
  for (QDialog* d : std::initializer_list<QDialog*>{&add, &message, &about}) {
    for (QPushButton* b : d->findChildren<QPushButton*>())
      EXPECT_EQ(b->palette().color(QPalette::ButtonText), system.color(QPalette::ButtonText))
          << d->windowTitle().toStdString();
  }
}

TEST(MainWindowLayout, MaximiseIsIgnored) {
  MainWindowHarness h;
  CBrantorDlg& w = h.start();
  w.show();
  const QSize before = w.size();
  w.showMaximized();
  // Lets pending changes of state and size arrive first; otherwise the check could pass before the
  // window had reacted.
  QApplication::processEvents();
  EXPECT_FALSE(w.windowState() & Qt::WindowMaximized);
  EXPECT_EQ(w.size(), before);
}

TEST(MainWindowShell, HomepageLinkAndErrors) {
  MainWindowHarness h;
  h.settings.homepage = "http://home.example/";
  h.settings.linkSite = "http://link.example/";
  CBrantorDlg& w = h.start();
  // Used up in order, one for each call: the homepage opens and shows nothing, 31 becomes the
  // message about a missing linked program, and 5 falls to the message for unknown codes.
  h.fakes.shell.results = {{kShellSuccess}, {31}, {5}};
  w.OnSysCommand(kSysHomepage + 3);  // the low four bits do not matter
  w.OnLinkButton();
  w.OnLinkButton();
  EXPECT_EQ(h.fakes.shell.calls, (std::vector<ShellCall>{{"open", "http://home.example/"},
                                                         {"open", "http://link.example/"},
                                                         {"open", "http://link.example/"}}));
  EXPECT_EQ(h.fakes.messages.shown,
            (std::vector<ShownMessage>{
                {ShownMessage::kStop,
                 "File has no linked program to process this action. Create a link in "
                 "Explorer-Desktop-Options."},
                {ShownMessage::kStop, "Unknown errorcode returned."}}));
}

TEST(MainWindowMenu, WindowItemsThenAboutAndHomepage) {
  MainWindowHarness h;
  CBrantorDlg& w = h.start();
  QMenu* menu = test::SystemMenu(w);
  QStringList texts;
  // Separators have no text, so a dash stands for them and the groups of the menu are compared
  // too.
  for (QAction* a : menu->actions()) texts << (a->isSeparator() ? QStringLiteral("-") : a->text());
  EXPECT_EQ(texts, (QStringList{QStringLiteral("&Restore"), QStringLiteral("&Move"),
                                QStringLiteral("Mi&nimize"), QStringLiteral("-"),
                                QStringLiteral("&Close"), QStringLiteral("-"),
                                QStringLiteral("&About Pellwick ..."), QStringLiteral("Homepage"),
                                QStringLiteral("-"), QStringLiteral("History ..."),
                                 QStringLiteral("&Search News ...")}));
  // Close is the default item, shown in bold, with the platform's key.
  ASSERT_NE(menu->defaultAction(), nullptr);
  EXPECT_EQ(menu->defaultAction()->text(), QStringLiteral("&Close"));
  EXPECT_EQ(menu->defaultAction()->shortcut(), QKeySequence(Qt::ALT | Qt::Key_F4));
  // The window needs its native window before the dialog opens, because the dialog's window is
  // compared with w.windowHandle() as its transient parent.
  w.show();
  QApplication::setActiveWindow(&w);
  bool seen = false;
  // Has to be set up before the command: the About dialog is modal, and OnSysCommand comes back
  // only after accept() has closed it.
  test::WhenDialogOpens([&](QDialog* d) {
    seen = true;
    EXPECT_EQ(d->windowTitle(), QStringLiteral("About Pellwick"));
    // No parent widget, yet its window stays above the main window's.
    EXPECT_EQ(d->parentWidget(), nullptr);
    ASSERT_NE(d->windowHandle(), nullptr);
    EXPECT_EQ(d->windowHandle()->transientParent(), w.windowHandle());
    EXPECT_TRUE(d->isModal());
    d->accept();
  });
  w.OnSysCommand(kSysAbout);
  // Without this the test would pass even if no dialog had opened and none of the checks inside
  // had run.
  EXPECT_TRUE(seen);
}

TEST(MainWindowMenu, AltSpaceOpensMenuWithoutPressingTheFocusedButton) {
  MainWindowHarness h;
  CBrantorDlg& w = h.start();
  w.show();
  QApplication::setActiveWindow(&w);
  // Exit is chosen on purpose: Space presses the focused button, so a wrongly handled key would
  // close the window, and the check of isVisible() would show it.
  w.button(kIdExit)->setFocus();
  QTest::keyClick(w.button(kIdExit), Qt::Key_Space, Qt::AltModifier);
  EXPECT_TRUE(test::SystemMenu(w)->isVisible());
  EXPECT_TRUE(w.isVisible());
  test::SystemMenu(w)->hide();
}

TEST(MainWindowHelp, F1OpensHelpPageUnlessModifierHeld) {
  MainWindowHarness h;
  CBrantorDlg& w = h.start();
  w.show();
  QApplication::setActiveWindow(&w);
  auto press = [&](Qt::KeyboardModifiers mods) {
    // Qt sends ShortcutOverride ahead of the key press itself. It goes to a button and not to the
    // window, so help has to work from a child control as well.
    QKeyEvent e(QEvent::ShortcutOverride, Qt::Key_F1, mods);
    QApplication::sendEvent(w.button(kIdExit), &e);
  };
  press(Qt::ControlModifier);
  press(Qt::ShiftModifier);
  press(Qt::AltModifier);
  EXPECT_TRUE(h.fakes.shell.calls.empty());
  // The shell's code 2 is what becomes "File not found." below.
  h.fakes.shell.results = {{2}};
  press(Qt::NoModifier);
  ASSERT_EQ(h.fakes.shell.calls.size(), 1u);
  // The page does not exist in the folder and no installed page is set, yet the shell is asked to
  // open it and its answer decides the message.
  EXPECT_EQ(h.fakes.shell.calls[0], (ShellCall{"open", h.dir.path() + "/pellwick.html"}));
  EXPECT_EQ(h.fakes.messages.shown,
            (std::vector<ShownMessage>{{ShownMessage::kStop, "File not found."}}));
}

TEST(MainWindowHelp, F1OpensTheInstalledPageWhenTheWorkingFolderHasNone) {
  MainWindowHarness h;
  test::ScopedTempDir installed;
  const std::string page = installed.file("pellwick.html");
  h.start();
  h.app->setInstalledHelpPage(page);
  test::WriteFile(page, "<html></html>");
  h.app->OnHelp();
  // The page is looked for at each call: once the working folder has its own, that one is opened
  // although the installed page is still there.
  h.seed("pellwick.html", "<html>the working folder's own</html>");
  h.app->OnHelp();
  EXPECT_EQ(h.fakes.shell.calls,
            (std::vector<ShellCall>{{"open", page}, {"open", h.dir.path() + "/pellwick.html"}}));
  EXPECT_TRUE(h.fakes.messages.shown.empty());
}

TEST(MainWindowHelp, WithTheCurrentFolderGoneOnlyTheInstalledPageIsOpened) {
  MainWindowHarness h;
  // start() has to come before this; with the folder already gone the program would refuse to
  // start.
  h.start();
  // A current folder that has been deleted cannot be read.
  const std::string gone = h.dir.file("gone");
  ASSERT_EQ(::mkdir(gone.c_str(), 0777), 0);
  ASSERT_EQ(::chdir(gone.c_str()), 0);
  ASSERT_EQ(::rmdir(gone.c_str()), 0);
  // With no folder to look in and no installed page there is no path to hand to the shell, so the
  // message comes without a shell call.
  h.app->OnHelp();
  EXPECT_TRUE(h.fakes.shell.calls.empty());
  EXPECT_EQ(h.fakes.messages.shown,
            (std::vector<ShownMessage>{{ShownMessage::kStop, "File not found."}}));

  test::ScopedTempDir installed;
  const std::string page = installed.file("pellwick.html");
  test::WriteFile(page, "<html></html>");
  h.app->setInstalledHelpPage(page);
  h.app->OnHelp();
  // A single entry, because the first OnHelp() never reached the shell.
  EXPECT_EQ(h.fakes.shell.calls, (std::vector<ShellCall>{{"open", page}}));
}

TEST(MessageDialog, ShowsFourCentredLines) {
  CMessage m(
      "Transmission completed.\nPlease select the 'Headlines'\nand press the 'Get News ...' "
      "button\nor close now your internet connection.");
  EXPECT_EQ(m.windowTitle(), QStringLiteral("Message"));
  // Three line breaks make four lines. The alignment below is tested as a flag, since the value
  // may hold a vertical part too.
  EXPECT_EQ(m.textLabel()->text().count(QLatin1Char('\n')), 3);
  EXPECT_TRUE(m.textLabel()->alignment() & Qt::AlignHCenter);
}

}  // namespace
}  // namespace pw
