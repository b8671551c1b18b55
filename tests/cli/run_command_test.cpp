// What every command without a window does before its work: the sweep of
// what killed copies left behind, as the window's start does.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "cli/cli_fixture.h"
#include "platform/atomic_file_writer.h"
#include "platform/posix_file_system.h"
#include "support/raw_http_server.h"
#include "support/real_files.h"

namespace pw {
namespace {

using test::CliWorkdir;
using test::FilesIn;
using test::PathExists;
using test::ProgramEnd;
using test::ReadFile;

// Each command removes the temporaries that killed writers left and the
// decrypted portfolio of a killed Portfolio Manager; what a running copy
// holds (a page being written, an open portfolio) and the user's own files
// stay.
TEST(CommandStart, EveryCommandSweepsWhatNoRunningCopyHolds) {
  test::RawHttpServer server;
  server.setHandler([](const test::RawRequest&) { return test::RawResponse::Ok("new page"); });
  const std::vector<std::string> leftovers = {"ticker/ABC.html.tmp0123abcd",
                                              "ticker/G009.html.tmpffffffff",
                                              "news/news3.html.tmp89abcdef",
                                              "charts/ABCBar.gif.tmp01234567",
                                              "t_list.txt.tmp00000000",
                                              "seen.txt.tmp0000abcd",
                                              "usaic.tmp",
                                              "history/ABC.csv.tmp0a1b2c3d"};
  const std::vector<std::string> others = {"ticker/ABC.html.tmp0123abc", "mine.txt.tmp0123abcd",
                                           "news/notes.txt.tmp0123abcd", "alerts.txt.tmp0123abcd",
                                           "history/notes.txt.tmp0123abcd"};
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"--quote-host", server.hostPort(), "get", "ABC"},
        std::vector<std::string>{"quotes", "ABC"}, std::vector<std::string>{"headlines", "ABC"},
        std::vector<std::string>{"alerts", "ABC"}, std::vector<std::string>{"history"}}) {
    SCOPED_TRACE(testing::PrintToString(args));
    CliWorkdir w;
    for (const char* folder : {"ticker", "news", "charts", "history"})
      std::filesystem::create_directories(w.dir.file(folder));
    for (const std::string& name : leftovers) w.file(name, "half written");
    ASSERT_EQ(::chmod(w.dir.file("usaic.tmp").c_str(), 0600), 0);
    for (const std::string& name : others) w.file(name, "keep");
    w.page("ABC", test::StockPage("ABC", "12 1/4"));
    w.file("alerts.txt", "ABC quote > 1000\n");
    // Held by this process while the command runs.
    PosixFileSystem files;
    AtomicFileWriter writing;
    ASSERT_TRUE(
        writing.open(files, w.dir.file("news/news4.html"), AtomicFileWriter::Links::kReplace).ok());

    const ProgramEnd end = w.run(args);
    EXPECT_EQ(end.exitCode, 0) << end.err;
    for (const std::string& name : leftovers) EXPECT_FALSE(PathExists(w.dir.file(name))) << name;
    for (const std::string& name : others) EXPECT_EQ(ReadFile(w.dir.file(name)), "keep") << name;
    EXPECT_EQ(FilesIn(w.dir.file("news")).size(), 2u) << "the temporary being written stays";
    ASSERT_TRUE(writing.write("article").ok());
    EXPECT_TRUE(writing.commit().ok());
    EXPECT_EQ(ReadFile(w.dir.file("news/news4.html")), "article");
  }
}

// A portfolio open in another copy in the same folder is not touched by a
// command that starts meanwhile.
TEST(CommandStart, AnOpenPortfolioOfAnotherCopyStays) {
  CliWorkdir w;
  const std::unique_ptr<HeldFile> portfolio =
      test::HeldByAnotherCopy(w.dir.file("usaic.tmp"), "open in another copy");
  ASSERT_TRUE(portfolio);
  w.page("ABC", test::StockPage("ABC", "12 1/4"));
  const ProgramEnd end = w.run({"quotes", "ABC"});
  EXPECT_EQ(end.exitCode, 0) << end.err;
  EXPECT_EQ(ReadFile(w.dir.file("usaic.tmp")), "open in another copy");
}

}  // namespace
}  // namespace pw
