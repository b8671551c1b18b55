// pellwick get: quote pages into ticker/ from a loopback quote server_.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <optional>

#include "cli/cli_fixture.h"
#include "support/raw_http_server.h"

namespace pw {
namespace {

using test::ChildOptions;
using test::ChildProcess;
using test::CliWorkdir;
using test::PlainEnvironment;
using test::ProgramEnd;
using test::RawHttpServer;
using test::RawRequest;
using test::RawResponse;
using test::ReadFile;
using test::RequestLines;

// Runs pellwick get against a loopback server that plays the quote service, then compares the
// stored pages, the requests received and what the program said. A test first sets the answers,
// queued in request order or made by a handler, then runs the program and looks into ticker/.
// Server and folder are new for each test but shared by the passes of a loop inside one, so what a
// pass leaves behind matters to the next. Tests that must act while the program runs start a
// ChildProcess themselves, as get() returns only after its end.
class GetCommandTest : public ::testing::Test {
 protected:
  ProgramEnd get(const std::vector<std::string>& tickers, ChildOptions options = {}) {
    std::vector<std::string> args{"--quote-host", server_.hostPort(), "get"};
    args.insert(args.end(), tickers.begin(), tickers.end());
    return w_.run(args, {}, std::move(options));
  }
  // Sorted, because directory_iterator gives no fixed order. It throws when ticker/ does not
  // exist, so call this only once a run or the test has made the folder.
  std::vector<std::string> tickerFiles() const {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(w_.dir.file("ticker")))
      names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }
  // Every page is its own request's target.
  void answerWithTargets() {
    server_.setHandler([](const RawRequest& r) { return RawResponse::Ok("page of " + r.target); });
  }

  RawHttpServer server_;
  CliWorkdir w_;
};

TEST_F(GetCommandTest, StoresEachPageAsTheWindowDoesAndSaysNothingWhenAllArrived) {
  server_.enqueue(RawResponse::Ok("<html>ABC page</html>"));
  // A 404 counts as arrived: its body replaces the old page of ZZZ, and the run still ends with
  // status 0 and no message.
  server_.enqueue(RawResponse::WithStatus(404, "Not Found", "no such ticker"));
  w_.page("ZZZ", "an old page");
  const ProgramEnd end = get({"ABC", "ZZZ"});
  EXPECT_EQ(end.exitCode, 0) << end.err;
  EXPECT_EQ(end.err, "");
  EXPECT_EQ(end.out, "");
  EXPECT_EQ(RequestLines(server_),
            (std::vector<std::string>{"GET /q?s=ABC&d=v1 HTTP/1.0", "GET /q?s=ZZZ&d=v1 HTTP/1.0"}));
  EXPECT_NE(server_.requests()[0].find("Referer: http://" + server_.hostPort() + "/\r\n"),
            std::string::npos);
  EXPECT_EQ(ReadFile(w_.pagePath("ABC")), "<html>ABC page</html>");
  EXPECT_EQ(ReadFile(w_.pagePath("ZZZ")), "no such ticker");
}

TEST_F(GetCommandTest, ATickerTypedInUtf8IsAskedForAndStoredAsTheWindowsOwn) {
  answerWithTargets();
  // The letter is two bytes in UTF-8, C3 89, and the single byte C9 in Windows-1252, which is why
  // the request carries %C9.
  const ProgramEnd end = get({"\xC3\x89TOILE"});  // ÉTOILE
  EXPECT_EQ(end.exitCode, 0) << end.err;
  EXPECT_EQ(RequestLines(server_), std::vector<std::string>{"GET /q?s=%C9TOILE&d=v1 HTTP/1.0"});
  // The page's name is UTF-8 again, the name the window stores it under.
  EXPECT_EQ(tickerFiles(), std::vector<std::string>{"\xC3\x89TOILE.html"});
}

TEST_F(GetCommandTest, FetchesAListLongerThanTheWindowsBatchWholeOverOneOrMoreConnections) {
  answerWithTargets();
  std::vector<std::string> list;
  for (int i = 0; i < 150; ++i) list.push_back("T" + std::to_string(i));
  w_.tickerList(list);
  for (const char* connections : {"1", "4"}) {
    SCOPED_TRACE(connections);
    const ProgramEnd end =
        w_.run({"--quote-host", server_.hostPort(), "--connections", connections, "get"});
    EXPECT_EQ(end.exitCode, 0) << end.err;
    // Takes the requests out, so that the second pass counts from zero and not on to 300. Only the
    // number is checked, as four connections fix no order.
    EXPECT_EQ(server_.takeRequests().size(), 150u);
    for (const std::string& t : list)
      EXPECT_EQ(ReadFile(w_.pagePath(t)), "page of /q?s=" + t + "&d=v1") << t;
  }
}

TEST_F(GetCommandTest, APageThatCannotBeStoredIsNamedAndTheOthersArrive) {
  answerWithTargets();
  // A folder under the page's name makes storing fail for BAD alone. Unlike a failed transfer this
  // does not end the job, and XYZ is still fetched.
  std::filesystem::create_directories(w_.pagePath("BAD"));
  const ProgramEnd end = get({"ABC", "BAD", "XYZ"});
  EXPECT_EQ(end.exitCode, 1);
  EXPECT_NE(end.err.find("pellwick get: BAD: "), std::string::npos) << end.err;
  EXPECT_EQ(ReadFile(w_.pagePath("ABC")), "page of /q?s=ABC&d=v1");
  EXPECT_EQ(ReadFile(w_.pagePath("XYZ")), "page of /q?s=XYZ&d=v1");
}

TEST_F(GetCommandTest, AFailedTransferEndsTheJobKeepingEveryPageBeforeAndTheOldOne) {
  // Two answers for three tickers: the job has to end at BRK, the second, which leaves 3 - 2 = 1
  // ticker not fetched and XYZ never asked for.
  server_.enqueue(RawResponse::Ok("new ABC"));
  server_.enqueue(RawResponse::ResetMidBody("the start of a page"));
  w_.page("BRK", "old BRK");
  const ProgramEnd end = get({"ABC", "BRK", "XYZ"});
  EXPECT_EQ(end.exitCode, 1);
  EXPECT_NE(end.err.find("pellwick get: BRK: "), std::string::npos) << end.err;
  EXPECT_NE(end.err.find("transmission canceled: 1 ticker after it not fetched"), std::string::npos)
      << end.err;
  EXPECT_EQ(server_.requests().size(), 2u);
  EXPECT_EQ(ReadFile(w_.pagePath("ABC")), "new ABC");
  EXPECT_EQ(ReadFile(w_.pagePath("BRK")), "old BRK");
  EXPECT_EQ(tickerFiles(), (std::vector<std::string>{"ABC.html", "BRK.html"}));
}

TEST_F(GetCommandTest, AHundredThousandTickersAgainstAServiceThatIsNotThere) {
  std::string list;
  for (int i = 0; i < 100000; ++i) list += "N" + std::to_string(i) + "\r\n";
  w_.file("t_list.txt", list);
  const ProgramEnd end =
      w_.run({"--quote-host", "127.0.0.1:" + std::to_string(test::RefusedPort()), "get"});
  EXPECT_EQ(end.exitCode, 1);
  // The first ticker is refused and ends the job, which leaves 100000 - 1 = 99999.
  EXPECT_NE(end.err.find("transmission canceled: 99999 tickers after it not fetched"),
            std::string::npos)
      << end.err;
}

TEST_F(GetCommandTest, AWorkingFolderThatCannotTakePagesFetchesNothing) {
  w_.file("ticker", "a file where the folder belongs");
  const ProgramEnd end = get({"ABC"});
  EXPECT_EQ(end.exitCode, 1);
  EXPECT_NE(end.err.find("nothing was fetched"), std::string::npos) << end.err;
  EXPECT_TRUE(server_.requests().empty());

  CliWorkdir nothing;
  const ProgramEnd none = nothing.run({"get"});
  EXPECT_EQ(none.exitCode, 0);
  EXPECT_NE(none.err.find("no tickers to get"), std::string::npos) << none.err;
}

// A link planted in ticker/ is replaced by the page, one after the other
// and with several connections: the file it names is neither written nor
// made.
TEST_F(GetCommandTest, ALinkInThePlaceOfAPageIsReplacedNeverFollowed) {
  answerWithTargets();
  for (const char* connections : {"1", "4"}) {
    SCOPED_TRACE(connections);
    test::ScopedTempDir elsewhere;
    std::filesystem::create_directories(w_.dir.file("ticker"));
    // The second pass finds the first one's pages here, and symlink() fails where the name exists.
    for (const char* t : {"AAA", "BBB", "CCC"}) std::filesystem::remove(w_.pagePath(t));
    test::WriteFile(elsewhere.file("victim.html"), "the victim");
    ASSERT_EQ(::symlink(elsewhere.file("victim.html").c_str(), w_.pagePath("AAA").c_str()), 0);
    // made.html does not exist: writing through this link would create it, and the list of files
    // in elsewhere would show that.
    ASSERT_EQ(::symlink(elsewhere.file("made.html").c_str(), w_.pagePath("BBB").c_str()), 0);
    // A relative link starts from ticker/, so this one names the working folder's own ticker list,
    // which the run reads.
    ASSERT_EQ(::symlink("../t_list.txt", w_.pagePath("CCC").c_str()), 0);
    w_.tickerList({"AAA", "BBB", "CCC"});
    const ProgramEnd end =
        w_.run({"--quote-host", server_.hostPort(), "--connections", connections, "get"});
    EXPECT_EQ(end.exitCode, 0) << end.err;
    EXPECT_EQ(test::FilesIn(elsewhere.path()), std::vector<std::string>{"victim.html"});
    EXPECT_EQ(ReadFile(elsewhere.file("victim.html")), "the victim");
    EXPECT_EQ(ReadFile(w_.dir.file("t_list.txt")), "AAA\r\nBBB\r\nCCC\r\n");
    for (const char* t : {"AAA", "BBB", "CCC"}) {
      // symlink_status looks at the name itself; status would follow a link left in place and
      // report its target's type.
      EXPECT_EQ(std::filesystem::symlink_status(w_.pagePath(t)).type(),
                std::filesystem::file_type::regular)
          << t;
      EXPECT_EQ(ReadFile(w_.pagePath(t)), std::string("page of /q?s=") + t + "&d=v1");
    }
    EXPECT_EQ(tickerFiles(), (std::vector<std::string>{"AAA.html", "BBB.html", "CCC.html"}));
  }
}

TEST_F(GetCommandTest, ControlCOrAKillEndsTheJobWithoutAHalfWrittenPage) {
  w_.page("SLOW", "old SLOW");
  for (int signal : {SIGINT, SIGTERM}) {
    SCOPED_TRACE(signal);
    server_.enqueue(RawResponse::Ok("new ABC"));
    // Promises 1000 bytes but sends only the six of "half a", so the program is caught in the
    // middle of SLOW.
    server_.enqueue(RawResponse::Hang("HTTP/1.0 200 OK\r\nContent-Length: 1000\r\n\r\nhalf a"));
    ChildProcess child(
        w_.command({"--quote-host", server_.hostPort(), "get", "ABC", "SLOW", "XYZ"}),
        PlainEnvironment());
    // The request for SLOW follows the end of ABC, so from here on one page is stored and the
    // signal falls into the second transfer.
    ASSERT_TRUE(server_.waitForRequests(2));
    child.sendSignal(signal);
    const ProgramEnd end = child.finish();
    // Ended by the signal, as a shell expects of an interrupted program.
    EXPECT_EQ(end.signal, signal);
    EXPECT_NE(end.err.find("pellwick get: interrupted: 1 of 3 pages stored"), std::string::npos)
        << end.err;
    EXPECT_EQ(ReadFile(w_.pagePath("ABC")), "new ABC");
    EXPECT_EQ(ReadFile(w_.pagePath("SLOW")), "old SLOW");
    EXPECT_EQ(tickerFiles(), (std::vector<std::string>{"ABC.html", "SLOW.html"}));
    // Takes the requests out too: left there, they would satisfy waitForRequests(2) at once in the
    // SIGTERM pass, and the signal could come too early.
    EXPECT_EQ(server_.takeRequests().size(), 2u);
  }
}

TEST_F(GetCommandTest, ACertificateFileThatIsNoPlainFileIsRefusedAtOnce) {
  // Nothing ever writes to the FIFO, and the device never ends.
  const std::string fifo = w_.dir.file("authority.pem");
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  for (const std::string& file : {fifo, std::string("/dev/zero")}) {
    SCOPED_TRACE(file);
    ChildProcess child(
        w_.command({"--quote-host", server_.hostPort(), "--ca-file", file, "get", "ABC"}),
        PlainEnvironment());
    // A run that hangs on the file becomes an empty result after 20 seconds instead of holding up
    // the whole test program.
    const std::optional<ProgramEnd> end = child.finishWithin(std::chrono::seconds(20));
    ASSERT_TRUE(end.has_value()) << "still waiting for " << file;
    EXPECT_EQ(end->exitCode, 1);
    EXPECT_NE(end->err.find("certificate file " + file + ": it is not a plain file"),
              std::string::npos)
        << end->err;
  }
  EXPECT_TRUE(server_.requests().empty());
}

TEST_F(GetCommandTest, ProgressGoesToATerminalOnly) {
  // The first answer waits until the terminal shows its ticker.
  std::mutex mutex;
  std::condition_variable seen;
  bool shown = false;
  // Captures this test's locals by reference, so the program has to end, as finish() ensures,
  // before they go out of scope. With shown already set, as for XYZ, the wait returns at once.
  server_.setHandler([&](const RawRequest& r) {
    std::unique_lock<std::mutex> lock(mutex);
    seen.wait(lock, [&] { return shown; });
    return RawResponse::Ok("page of " + r.target);
  });
  ChildOptions terminal;
  terminal.errOnTerminal = true;
  ChildProcess child(w_.command({"--quote-host", server_.hostPort(), "get", "ABC", "XYZ"}),
                     PlainEnvironment(), terminal);
  // Kept for later instead of asserted here: leaving the test now would keep the handler waiting
  // for shown, so the answers are released whatever the result.
  const bool progress = child.readErrorUntil("Get ABC ...  0/2");
  {
    // Setting shown under the mutex keeps the notice from falling between the handler's look at it
    // and its wait.
    std::lock_guard<std::mutex> lock(mutex);
    shown = true;
  }
  seen.notify_all();
  const ProgramEnd end = child.finish();
  EXPECT_TRUE(progress) << end.err;
  EXPECT_EQ(end.exitCode, 0);
  EXPECT_NE(end.err.find("Transmission completed: 2 of 2 pages in "), std::string::npos) << end.err;
}

}  // namespace
}  // namespace pw
