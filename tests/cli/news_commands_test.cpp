// pellwick news get and news search, and headlines --urls that feeds them.
#include <gtest/gtest.h>
#include <signal.h>

#include <filesystem>

#include "app/news_list_lock.h"
#include "cli/cli_fixture.h"
#include "support/raw_http_server.h"
#include "support/real_files.h"

namespace pw {
namespace {

using test::CliWorkdir;
using test::ProgramEnd;
using test::RawHttpServer;
using test::RawRequest;
using test::RawResponse;
using test::ReadFile;
using test::StockPage;

// A server of articles: /n/<k>.html mentions its number and a picture.
RawResponse Article(const RawRequest& r) {
  // The picture's address also begins with /n/, so this test has to come before the prefix test or
  // the picture would be answered with an article page.
  if (r.target == "/n/p.png") return RawResponse::Ok("PNG");
  // rfind with start 0 can only match at the very beginning, which makes it a test for the prefix.
  if (r.target.rfind("/n/", 0) == 0)
    return RawResponse::Ok("<html><head><title>Story " + r.target +
                           "</title><script>evil()</script></head><body><p>Acme merger "
                           "report</p><img src=\"p.png\"></body></html>");
  // The body matters: a 404 still carries a page, and one test expects news get to store it.
  return RawResponse::WithStatus(404, "Not Found", "none");
}

class NewsCommandsTest : public testing::Test {
 protected:
  // The folder news is made here because tests put articles in it before any command runs.
  void SetUp() override {
    server_.setHandler(Article);
    std::filesystem::create_directory(w_.dir.file("news"));
  }
  // Feeds the lines to news get through a file given as the child's input, and returns once the
  // program has ended. A second call replaces input.txt.
  ProgramEnd newsGet(const std::string& lines) {
    w_.file("input.txt", lines);
    test::ChildOptions options;
    options.inFile = w_.dir.file("input.txt");
    return w_.run({"news", "get"}, {}, options);
  }

  RawHttpServer server_;
  CliWorkdir w_;
};

TEST_F(NewsCommandsTest, HeadlinesWithTheirAddressesAreStoredAsGetNewsStoresThem) {
  // \xE9 is a single Latin-1 byte, not UTF-8; the test expects it unchanged in the output, the
  // list and the messages.
  w_.page("ACME", StockPage("ACME", "1",
                            {{server_.url("/n/980608a.html"), "Acme merger"},
                             {server_.url("/n/980608b.html"), "Caf\xE9 opens"}}));
  const ProgramEnd headlines = w_.run({"headlines", "--urls", "ACME"});
  ASSERT_EQ(headlines.exitCode, 0) << headlines.err;
  // The date is looked for from the address's first digit: the server's.
  EXPECT_EQ(headlines.out, "??????: ACME - Acme merger\t" + server_.url("/n/980608a.html") +
                               "\n??????: ACME - Caf\xE9 opens\t" + server_.url("/n/980608b.html") +
                               "\n");
  // An entry of the list is two lines, the headline and its file name. With news0.html taken, the
  // new articles must be numbered from 1.
  w_.file("n_list.txt", "Older\r\nnews0.html\r\n");
  w_.file("news/news0.html", "old");

  // The output of headlines --urls goes in as it is, so this also holds the two commands to one
  // line format: headline, tab, address.
  const ProgramEnd get = newsGet(headlines.out);
  EXPECT_EQ(get.exitCode, 0) << get.err;
  EXPECT_EQ(get.err, "");
  EXPECT_EQ(get.out,
            "??????: ACME - Acme merger\tnews1.html\n??????: ACME - Caf\xE9 opens\tnews2.html\n");
  // New entries go after the old one, which must stay byte for byte.
  EXPECT_EQ(ReadFile(w_.dir.file("n_list.txt")),
            "Older\r\nnews0.html\r\n??????: ACME - Acme merger\r\nnews1.html\r\n"
            "??????: ACME - Caf\xE9 opens\r\nnews2.html\r\n");
  const std::string stored = ReadFile(w_.dir.file("news/news1.html"));
  // Article puts a script calling evil() in each page, so finding the word would mean that scripts
  // are stored.
  EXPECT_EQ(stored.find("evil"), std::string::npos);
  // The picture's address is rewritten to a path relative to the news folder, in a subfolder named
  // after the article, so the stored page finds its own copy.
  EXPECT_NE(stored.find("<img src=\"news1_files/0.png\">"), std::string::npos) << stored;
  EXPECT_EQ(ReadFile(w_.dir.file("news/news1_files/0.png")), "PNG");
  // The lock is gone with the command.
  EXPECT_FALSE(test::PathExists(w_.dir.file(kNewsListLockFile)));

  // Again: every headline is in the list already.
  const ProgramEnd again = newsGet(headlines.out);
  // A headline already listed is no failure: the status stays 0, nothing goes to the output, and
  // the notice goes to the error stream.
  EXPECT_EQ(again.exitCode, 0);
  EXPECT_EQ(again.out, "");
  EXPECT_EQ(again.err,
            "pellwick news get: already in the news list, passed over: ??????: ACME - Acme "
            "merger\npellwick news get: already in the news list, passed over: ??????: ACME - "
            "Caf\xE9 opens\n");
}

// Mixes bad lines with good ones to show that a failure costs only its own line, while the exit
// status still tells of it.
TEST_F(NewsCommandsTest, ALineWithoutAnAddressOrAnArticleThatFailsIsNamedAndTheOthersStored) {
  const ProgramEnd get =
      newsGet("no tab here\r\n\r\nGone\t" + server_.url("/missing") + "\r\nNot web\tftp://x/y\r\n" +
              "Fine\t" + server_.url("/n/1.html") + "\r\n");
  EXPECT_EQ(get.exitCode, 1);
  // The ftp line between the two uses up no number: Gone gets news0.html and Fine gets news1.html.
  EXPECT_EQ(get.out, "Gone\tnews0.html\nFine\tnews1.html\n");  // a 404 page is stored, as ever
  EXPECT_NE(get.err.find("line 1: no headline text and tab before an address"), std::string::npos)
      << get.err;
  EXPECT_NE(get.err.find("Not an http address: ftp://x/y"), std::string::npos) << get.err;
  // No list existed before this run, so the command makes it and numbers from 0.
  EXPECT_EQ(ReadFile(w_.dir.file("n_list.txt")), "Gone\r\nnews0.html\r\nFine\r\nnews1.html\r\n");
}

TEST_F(NewsCommandsTest, NewsGetDoesNotRunWhileTheListIsHeld) {
  w_.file("n_list.txt", "Older\r\nnews0.html\r\n");
  Workspace workspace = MakeWorkspace(w_.dir.path());
  // The hold has to live until the command has ended; a temporary would give the list up too
  // early.
  std::unique_ptr<HeldFile> hold;
  Status error;
  ASSERT_EQ(HoldNewsList(test::RealFiles(), workspace, hold, error), HeldFile::Hold::kHeld);
  const ProgramEnd get = newsGet("New\t" + server_.url("/n/1.html") + "\n");
  EXPECT_EQ(get.exitCode, 1);
  // The command cannot tell who holds the list and blames a window, though here it is the test's
  // own process.
  EXPECT_NE(get.err.find("open in a Pellwick window"), std::string::npos) << get.err;
  EXPECT_EQ(ReadFile(w_.dir.file("n_list.txt")), "Older\r\nnews0.html\r\n");
  // No request at all reached the server, so the list is claimed before anything is fetched.
  EXPECT_TRUE(test::RequestLines(server_).empty());
}

TEST_F(NewsCommandsTest, ACtrlCEndsTheRunAndKeepsWhatWasStored) {
  // The slow page sends its header and a part of its body, then nothing more, which keeps the
  // command in the middle of a download when the signal comes.
  server_.setHandler([](const RawRequest& r) {
    if (r.target == "/slow.html") return RawResponse::Hang("HTTP/1.1 200 OK\r\n\r\npart");
    return Article(r);
  });
  w_.file("input.txt", "First\t" + server_.url("/n/1.html") + "\nSlow\t" +
                           server_.url("/slow.html") + "\nNever\t" + server_.url("/n/2.html") +
                           "\n");
  test::ChildOptions options;
  options.inFile = w_.dir.file("input.txt");
  // Run as a ChildProcess instead of through newsGet, since the signal must be sent while the
  // command is still at work.
  test::ChildProcess child(w_.command({"news", "get"}), test::PlainEnvironment(), options);
  ASSERT_TRUE(server_.waitForRequests(3));  // the first, its picture, the slow one
  child.sendSignal(SIGINT);
  const ProgramEnd end = child.finish();
  // The command must die of SIGINT itself instead of exiting with a status, so that a calling
  // shell can see it was interrupted.
  EXPECT_EQ(end.signal, SIGINT);
  // 17 is the length of the first output line: 5 for First, a tab, 10 for news0.html and the
  // newline. What may follow it is left open.
  EXPECT_EQ(end.out.substr(0, 17), "First\tnews0.html\n");
  const std::string list = ReadFile(w_.dir.file("n_list.txt"));
  EXPECT_EQ(list.substr(0, 19), "First\r\nnews0.html\r\n");
  // The third line comes after the slow one and must not be reached.
  EXPECT_EQ(list.find("Never"), std::string::npos);
  EXPECT_NE(end.err.find("interrupted"), std::string::npos) << end.err;
}

TEST_F(NewsCommandsTest, SearchPrintsTheEntriesOfTheBestMatchesFirst) {
  // No headline holds the word merger, so a match can only come from the text of the articles.
  const std::string list =
      "980608: ACME - Long\r\nnews0.html\r\n980609: ACME - Short\r\nnews1.html\r\n"
      "980608: GLBX - Other\r\nnews2.html\r\n980608: OIL - Oil\r\nnews3.html\r\n";
  w_.file("n_list.txt", list);
  w_.file("news/news0.html", "<p>a long article that names the merger once among many words</p>");
  w_.file("news/news1.html", "<p>merger merger</p>");
  w_.file("news/news2.html", "<p>merger of Globex</p>");
  w_.file("news/news3.html", "<p>oil</p>");
  ProgramEnd all = w_.run({"news", "search", "MERGER"});
  EXPECT_EQ(all.exitCode, 0) << all.err;
  // The word makes up all of news1, one word in three of news2 and one in eleven of news0, and the
  // entries come in that order, not in the list's. The capitals in MERGER make no difference.
  EXPECT_EQ(all.out,
            "980609: ACME - Short\tnews1.html\n980608: GLBX - Other\tnews2.html\n"
            "980608: ACME - Long\tnews0.html\n");
  // The news folder held no index before, so the first search has built it.
  EXPECT_TRUE(test::FileExists(w_.dir.file("news/index.sqlite")));
  // The ticker leaves news0 and news1, and the day, written day first, matches 980608 and so
  // leaves news0 alone.
  ProgramEnd narrowed =
      w_.run({"news", "search", "merger", "--ticker", "ACME", "--day=08.06.1998"});
  EXPECT_EQ(narrowed.out, "980608: ACME - Long\tnews0.html\n");
  // Every word has to occur: merger alone finds three articles, but none of them has zebra.
  EXPECT_EQ(w_.run({"news", "search", "merger", "zebra"}).out, "");

  // The index can be made again from the articles, so damage to it costs a notice and not the
  // answer; the status stays 0.
  test::WriteFile(w_.dir.file("news/index.sqlite"), "damaged");
  ProgramEnd mended = w_.run({"news", "search", "oil"});
  EXPECT_EQ(mended.exitCode, 0);
  EXPECT_EQ(mended.out, "980608: OIL - Oil\tnews3.html\n");
  EXPECT_EQ(mended.err,
            "pellwick news search: the search index was damaged; it was built anew from the "
            "articles\n");
  // Building the index anew must leave the articles and the list as they were.
  EXPECT_EQ(test::ReadFile(w_.dir.file("news/news1.html")), "<p>merger merger</p>");
  EXPECT_EQ(test::ReadFile(w_.dir.file("n_list.txt")), list);
}

TEST_F(NewsCommandsTest, SearchRefusesWhatIsNothingToLookFor) {
  w_.file("n_list.txt", "A\r\nnews0.html\r\n");
  w_.file("news/news0.html", "<p>x</p>");
  const ProgramEnd punctuation = w_.run({"news", "search", "!!!", "--"});
  EXPECT_EQ(punctuation.exitCode, 2);
  EXPECT_EQ(punctuation.err,
            "pellwick news search: nothing to search for: the words hold only blanks and "
            "punctuation\n");
  // A is taken as the value of --ticker, so no search word is left. That gets a different message
  // from words that are only punctuation.
  const ProgramEnd none = w_.run({"news", "search", "--ticker", "A"});
  EXPECT_EQ(none.exitCode, 2);
  EXPECT_EQ(none.err, "pellwick news search: news search needs the words to look for\n");
  EXPECT_EQ(w_.run({"news"}).err,
            "pellwick: news needs get or search (pellwick --help lists them)\n");
  // The articles to get come from the input, so an argument after get is a usage error.
  EXPECT_EQ(w_.run({"news", "get", "extra"}).exitCode, 2);
  EXPECT_EQ(w_.run({"news", "search", "x", "--day", "1.2.98"}).exitCode, 2);
}

}  // namespace
}  // namespace pw
