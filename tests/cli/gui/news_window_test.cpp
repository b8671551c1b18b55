// pellwick news get and news search beside a window in the same folder:
// the window holds the news list, news get leaves it alone, and a search
// finds what the window stored before its list is saved.
#include <gtest/gtest.h>

#include <QPushButton>
#include <filesystem>

#include "app/news_list_lock.h"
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

TEST(NewsBesideTheWindow, NewsGetStopsWhileTheWindowHasTheListAndSearchSeesTheWindowsArticles) {
  test::RawHttpServer server;
  server.setHandler(
      [](const test::RawRequest& r) { return RawResponse::Ok("<p>" + r.target + " merger</p>"); });
  MainWindowHarness h;
  h.seed("n_list.txt", "Old\r\nnews0.html\r\n");
  CBrantorDlg& w = h.start();
  test::WriteFile(w.workspace().newsDir + "news0.html", "<p>old merger</p>");
  EXPECT_TRUE(w.holdsNewsList());
  const std::string dir = h.dir.path();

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
    test::ModalAnswers dialogs;
    w.button(kIdGetNews)->click();
  }
  const ProgramEnd found = Pellwick(dir, {"news", "search", "merger"});
  EXPECT_EQ(found.exitCode, 0) << found.err;
  EXPECT_EQ(found.out, "Old\tnews0.html\nFresh\tnews1.html\n");

  w.OnExit();
  h.app.reset();
  EXPECT_FALSE(test::PathExists(h.dir.file(kNewsListLockFile)));
  const ProgramEnd stored = Pellwick(dir, {"news", "get"}, "New\t" + server.url("/new") + "\n");
  EXPECT_EQ(stored.exitCode, 0) << stored.err;
  EXPECT_EQ(stored.out, "New\tnews2.html\n");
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
  test::AddNews(w, "Added here", "news5.html");
  h.fakes.messages.shown.clear();
  w.OnExit();
  EXPECT_EQ(ReadFile(h.dir.file("n_list.txt")), "Old\r\nnews0.html\r\n");
}

}  // namespace
}  // namespace pw
