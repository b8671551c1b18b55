// pellwick headlines --new: only what no earlier --new run printed, as a
// cron job asks for it, with seen.txt remembering what was printed.
#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <filesystem>
#include <set>
#include <thread>

#include "cli/cli_fixture.h"
#include "support/session_bus.h"

namespace pw {
namespace {

using test::ChildOptions;
using test::ChildProcess;
using test::CliWorkdir;
using test::PlainEnvironment;
using test::ProgramEnd;
using test::ReadFile;
using test::StockPage;

using Links = std::vector<std::pair<std::string, std::string>>;

// count links of the form news.example/980608/<prefix><i>.html.
Links ManyLinks(const std::string& prefix, int count) {
  // Numbers start at 0 and the prefix is part of the address, so lists with different prefixes
  // share no link. A count of 0 gives an empty list.
  Links links;
  for (int i = 0; i < count; ++i)
    links.push_back({"http://news.example/980608/" + prefix + std::to_string(i) + ".html",
                     "Item " + prefix + std::to_string(i)});
  return links;
}

// Splits at line ends and drops them. A last line without one still counts, and a final line end
// adds no empty line: "a\nb\n" gives a and b, an empty text gives nothing. When find returns npos,
// min turns it into the text's size, which ends the loop.
std::vector<std::string> LinesOf(const std::string& text) {
  std::vector<std::string> lines;
  for (std::size_t start = 0; start < text.size();) {
    const std::size_t end = std::min(text.find('\n', start), text.size());
    lines.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return lines;
}

TEST(HeadlinesNewTest, ASecondRunPrintsNothingAndAThirdOnlyWhatANewPageBrought) {
  CliWorkdir w;
  w.page("ABC", StockPage("ABC", "1",
                          {{"http://news.example/980608/a.html", "ABC wins order"},
                           {"http://news.example/980608/b.html", "ABC loses order"}}));
  // ABC comes before ZED in the output, so the shared address is printed with ABC's text and this
  // one does not appear.
  w.page("ZED", StockPage("ZED", "1", {{"http://news.example/980608/a.html", "Same article"}}));
  w.tickerList({"ABC", "ZED"});
  ProgramEnd first = w.run({"headlines", "--new"});
  EXPECT_EQ(first.exitCode, 0) << first.err;
  // By its address: the article ZED links to as well comes once.
  EXPECT_EQ(first.out, "??????: ABC - ABC wins order\n??????: ABC - ABC loses order\n");
  // One address a line, in the order in which they were printed.
  EXPECT_EQ(ReadFile(w.dir.file("seen.txt")),
            "http://news.example/980608/a.html\nhttp://news.example/980608/b.html\n");

  ProgramEnd second = w.run({"headlines", "--new"});
  EXPECT_EQ(second.exitCode, 0) << second.err;
  EXPECT_EQ(second.out, "");
  // Without --new, everything, as always; seen.txt is left alone.
  EXPECT_EQ(LinesOf(w.run({"headlines"}).out).size(), 3u);

  // Get brings a new page: only its new headline. One without an address
  // is known by its text.
  w.page("ABC", StockPage("ABC", "1",
                          {{"http://news.example/980608/c.html", "ABC buys XYZ"},
                           {"http://news.example/980608/a.html", "ABC wins order"}}));
  w.file("ticker/ZED.html", "<!-- Yahoo TimeStamp: 1 -->\n<li>see http: here\n");
  ProgramEnd third = w.run({"headlines", "--new"});
  EXPECT_EQ(third.exitCode, 0) << third.err;
  EXPECT_EQ(third.out, "??????: ABC - ABC buys XYZ\n??????: ZED - \n");
  EXPECT_EQ(w.run({"headlines", "--new"}).out, "");
  // New entries go behind the old ones, and b.html stays although no stored page links to it any
  // more.
  EXPECT_EQ(LinesOf(ReadFile(w.dir.file("seen.txt"))),
            (std::vector<std::string>{"http://news.example/980608/a.html",
                                      "http://news.example/980608/b.html",
                                      "http://news.example/980608/c.html", "??????: ZED - "}));
}

TEST(HeadlinesNewTest, AKillLeavesSeenTxtOldOrWholeAndNoHeadlineIsLost) {
  CliWorkdir w;
  w.page("ABC", StockPage("ABC", "1", ManyLinks("a", 3)));
  // BIG is listed before it has a page; the first run passes over it and remembers just the three
  // links of ABC.
  w.tickerList({"ABC", "BIG"});
  ASSERT_EQ(w.run({"headlines", "--new"}).exitCode, 0);
  const std::string before = ReadFile(w.dir.file("seen.txt"));
  constexpr int kNew = 60000;
  w.page("BIG", StockPage("BIG", "1", ManyLinks("b", kNew)));
  // Every entry that may stand in seen.txt. A line cut short by a kill would not be found here.
  std::set<std::string> known;
  for (const auto& link : ManyLinks("a", 3)) known.insert(link.first);
  for (const auto& link : ManyLinks("b", kNew)) known.insert(link.first);
  // Measured without --new, which leaves seen.txt alone. The three ABC links are remembered
  // already, so a --new run prints these same bytes and no others.
  const std::size_t printedBytes = w.run({"headlines", "BIG"}).out.size();
  ASSERT_GT(printedBytes, 0u);

  // Killed while printing, then ever later after everything was printed,
  // while seen.txt is being written, until a run got to its end.
  struct Kill {
    // How much output is read before the wait begins; printedBytes means all of it.
    std::size_t afterBytes;
    // How long the child runs on after that output was read.
    int afterMs;
  };
  std::vector<Kill> kills = {{printedBytes / 3, 0}};
  for (int ms : {0, 1, 2, 4, 8, 16, 32, 64, 1000}) kills.push_back({printedBytes, ms});
  for (const Kill& kill : kills) {
    ChildProcess child(w.command({"headlines", "--new"}), PlainEnvironment());
    // Having read as many bytes as a whole run prints, the test knows that the printing is over
    // and the kill falls into what comes after.
    ASSERT_TRUE(child.readOutput(kill.afterBytes));
    std::this_thread::sleep_for(std::chrono::milliseconds(kill.afterMs));
    child.sendSignal(SIGKILL);
    // The child has ended before seen.txt is read, so the file can no longer change under the
    // checks.
    child.finish();
    const std::string seen = ReadFile(w.dir.file("seen.txt"));
    // The first run left three lines, so the text is not empty; a last line written in part would
    // lack its line end.
    ASSERT_EQ(seen.back(), '\n');
    const std::vector<std::string> keys = LinesOf(seen);
    if (keys.size() == 3u) {
      EXPECT_EQ(seen, before);
    }
    // Old or whole, nothing between: 3 entries, or 3 + 60000 = 60003.
    EXPECT_TRUE(keys.size() == 3u || keys.size() == 3u + kNew) << keys.size();
    for (const std::string& key : keys) ASSERT_EQ(known.count(key), 1u) << key;
    // Once everything is remembered, another --new run prints nothing, and waiting for
    // printedBytes of output would fail.
    if (keys.size() > 3) break;
  }
  // The next run removes what the kill left and prints just what was not
  // remembered: every new headline, or none.
  const std::size_t remembered = LinesOf(ReadFile(w.dir.file("seen.txt"))).size();
  const ProgramEnd next = w.run({"headlines", "--new"});
  EXPECT_EQ(next.exitCode, 0) << next.err;
  // With 3 entries remembered all 60000 new headlines come again; with 60003 none does. Either way
  // the file ends up with 60003.
  EXPECT_EQ(LinesOf(next.out).size(), remembered == 3 ? std::size_t{kNew} : 0u);
  EXPECT_EQ(LinesOf(ReadFile(w.dir.file("seen.txt"))).size(), 3u + kNew);
  // Exactly these names: a temporary file left by a killed run would show up here.
  EXPECT_EQ(test::FilesIn(w.dir.path()),
            (std::vector<std::string>{"seen.txt", "t_list.txt", "ticker"}));
}

TEST(HeadlinesNewTest, ASeenFileThatCannotBeReadPrintsNothingAndIsLeftAsItIs) {
  CliWorkdir w;
  w.page("ABC", StockPage("ABC", "1", ManyLinks("a", 2)));
  // A folder in the file's place cannot be read as a file whatever the user's rights, root's
  // included. The folder inside it shows at the end that nothing was replaced or removed.
  std::filesystem::create_directories(w.dir.file("seen.txt/inside"));
  const ProgramEnd end = w.run({"headlines", "--new", "ABC"});
  EXPECT_EQ(end.exitCode, 1);
  EXPECT_EQ(end.out, "");
  EXPECT_NE(end.err.find(w.dir.file("seen.txt")), std::string::npos) << end.err;
  EXPECT_NE(end.err.find("nothing was printed, and seen.txt is left as it is"), std::string::npos)
      << end.err;
  EXPECT_TRUE(std::filesystem::is_directory(w.dir.file("seen.txt/inside")));
}

TEST(HeadlinesNewTest, HeadlinesThatDidNotGoOutAreNotRemembered) {
  CliWorkdir w;
  w.page("ABC", StockPage("ABC", "1", ManyLinks("a", 2)));
  ChildOptions options;
  // On Linux each write to /dev/full fails as if the disk were full, so the headlines are produced
  // but do not get out.
  options.outFile = "/dev/full";
  const ProgramEnd full =
      test::RunProgram(w.command({"headlines", "--new", "ABC"}), PlainEnvironment(), options);
  EXPECT_EQ(full.exitCode, 1);
  EXPECT_FALSE(std::filesystem::exists(w.dir.file("seen.txt")));
  // Since nothing was remembered, the next run still prints both.
  EXPECT_EQ(LinesOf(w.run({"headlines", "--new", "ABC"}).out).size(), 2u);
}

TEST(HeadlinesNewTest, WithNotifyTheDesktopIsToldHowManyAreNew) {
  CliWorkdir w;
  w.page("ABC", StockPage("ABC", "1", ManyLinks("a", 12)));
  test::TestSessionBus bus;
  // Listening starts before the command runs, so its notification cannot be missed.
  test::NotificationListener listener(bus.address());
  const ProgramEnd end = w.run({"headlines", "--new", "--notify", "ABC"}, {bus.environmentEntry()});
  EXPECT_EQ(end.exitCode, 0) << end.err;
  EXPECT_EQ(end.err, "");
  const std::vector<test::ReceivedNotification> got = listener.waitFor(1);
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0].summary, "12 new headlines");
  const std::vector<std::string> body = LinesOf(got[0].body);
  // Ten headlines and one line for the rest: 12 - 10 = 2 more. The assertion also guards the
  // access to body[10].
  ASSERT_EQ(body.size(), 11u);
  EXPECT_EQ(body[0], "??????: ABC - Item a0");
  EXPECT_EQ(body[10], "... and 2 more");
  // Nothing new: nothing to tell.
  EXPECT_EQ(w.run({"headlines", "--new", "--notify", "ABC"}, {bus.environmentEntry()}).out, "");
  // Still the one from the first run: the second sent nothing.
  EXPECT_EQ(listener.received().size(), 1u);
  // Without a bus: said once, and the headlines still count as printed.
  w.page("ABC", StockPage("ABC", "1", ManyLinks("b", 2)));
  // The bus address is not passed this time. The failed notification leaves the exit code at 0.
  const ProgramEnd noBus = w.run({"headlines", "--new", "--notify", "ABC"});
  EXPECT_EQ(noBus.exitCode, 0);
  EXPECT_EQ(LinesOf(noBus.out).size(), 2u);
  // Only the beginning is compared, because the reason after it depends on the system.
  EXPECT_EQ(noBus.err.rfind("pellwick headlines: the desktop notification was not sent: ", 0), 0u)
      << noBus.err;
  EXPECT_EQ(std::count(noBus.err.begin(), noBus.err.end(), '\n'), 1);
  EXPECT_EQ(w.run({"headlines", "--new", "ABC"}).out, "");
}

}  // namespace
}  // namespace pw
