// What pellwick makes of its command line, run as a script runs it.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "cli/cli_fixture.h"

namespace pw {
namespace {

using test::CliWorkdir;
using test::kPellwick;
using test::PlainEnvironment;
using test::ProgramEnd;
using test::RunProgram;
using test::StockLine;
using test::StockPage;

// Starts the built program as a separate process with chosen arguments and environment, then
// compares its exit status, standard output and standard error. The argument and help checks are
// tables: a loop puts the program's path in front of each row's arguments and checks the row's
// expectations. RunProgram is called directly, since CliWorkdir::run adds a --workdir of its own
// and here the choice of folder is itself under test; a CliWorkdir only supplies temporary folders
// and files. Expected tables are this heading line and StockLine rows, each ended by "\r\n".
const std::string kHeader = "Ticker  Time     Quote      Change    Rel.[%]  Volume\r\n";

TEST(CommandLineTest, BadArgumentsGiveOneLineOnStandardErrorAndStatusTwo) {
  CliWorkdir w;
  w.file("a-file", "x");
  struct Case {
    std::vector<std::string> args;
    std::string says;
  } cases[] = {
      {{"fetch"}, "unknown command fetch"},
      {{"--bogus"}, "unknown option --bogus"},
      {{"quotes", "--bogus"}, "unknown option --bogus of quotes"},
      {{"get", "--csv"}, "unknown option --csv of get"},
      {{"headlines", "-d"}, "unknown option -d of headlines"},
      {{"headlines", "--day", "32.06.1998"}, "bad date \"32.06.1998\""},
      {{"headlines", "--day=08.13.1998"}, "bad date \"08.13.1998\""},
      {{"headlines", "--day", "08.06.1996"}, "bad date \"08.06.1996\""},
      {{"headlines", "--day", "8.6.1998"}, "bad date \"8.6.1998\""},
      {{"headlines", "--day", "08.06.9999"}, "bad date \"08.06.9999\""},
      {{"headlines", "--day"}, "--day needs a date"},
      {{"quotes", "--format", "xml"}, "unknown format \"xml\": --format takes tsv or json"},
      {{"headlines", "--format=JSON"}, "unknown format \"JSON\": --format takes tsv or json"},
      {{"quotes", "--format="}, "unknown format \"\": --format takes tsv or json"},
      {{"quotes", "--format"}, "--format needs tsv or json"},
      {{"quotes", "--csv", "--format", "json"}, "--csv and --format cannot be given together"},
      {{"quotes", "--format", "tsv", "--csv"}, "--csv and --format cannot be given together"},
      {{"quotes", "--csv=1"}, "unknown option --csv=1 of quotes"},
      {{"get", "--format", "json"}, "unknown option --format of get"},
      {{"quotes", "a/b"}, "\"a/b\" cannot be a ticker"},
      {{"get", ".."}, "\"..\" cannot be a ticker"},
      {{"get", ". "}, "\". \" cannot be a ticker"},
      {{"headlines", ""}, "\"\" cannot be a ticker"},
      // Tickers are Windows-1252 text, typed in UTF-8.
      {{"get", "\xD0\x96\xD1\x83\xD0\xBA"},
       "\"\xD0\x96\xD1\x83\xD0\xBA\" cannot be a ticker: tickers are Windows-1252 text, which "
       "has no \"\xD0\x96\" (U+0416), \"\xD1\x83\" (U+0443), \"\xD0\xBA\" (U+043A)"},
      {{"quotes", "M\xFCller"}, "cannot be a ticker: it is not UTF-8 text"},
      {{"--max-page-mb=0", "quotes"}, "--max-page-mb needs a whole number"},
      {{"--workdir", w.dir.file("missing"), "quotes"}, "Cannot use the working folder"},
      {{"--workdir", w.dir.file("a-file"), "get", "ABC"}, "Not a directory"},
      {{"--home-workdir", "quotes"}, "--home-workdir needs HOME"},
      {{"--quote-host", "", "get", "ABC"}, "--quote-host needs host[:port]"},
      {{"--quote-host", "q.test:80/path", "get", "ABC"}, "--quote-host needs host[:port]"},
      {{"get", "--chart-host=user@c.test"}, "--chart-host needs host[:port]"},
      {{"--quote-host", "q.test\r\nX-Injected: 1", "get"}, "not \"q.test\\r\\nX-Injected: 1\""},
      {{"--homepage", "file:///etc/passwd", "quotes"}, "--homepage needs an http:// or https://"},
      {{"--link-site", "http://l.test/a b", "headlines"}, "--link-site needs an http:// or"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> args{kPellwick};
    args.insert(args.end(), c.args.begin(), c.args.end());
    // The last argument labels a failure; back() on an empty vector is undefined, hence the check
    // before it.
    SCOPED_TRACE(c.args.empty() ? std::string() : c.args.back());
    const ProgramEnd end = RunProgram(args, PlainEnvironment());
    EXPECT_EQ(end.exitCode, 2);
    EXPECT_NE(end.err.find(c.says), std::string::npos) << end.err;
    // The row with the line break in its host depends on this: echoed raw, the break would make
    // two line feeds instead of one. The message has to spell it out as backslash and letter.
    EXPECT_EQ(std::count(end.err.begin(), end.err.end(), '\n'), 1) << end.err;
    EXPECT_EQ(end.err.find('\r'), std::string::npos) << end.err;
    EXPECT_EQ(end.err.rfind("pellwick", 0), 0u) << end.err;
    EXPECT_EQ(end.out, "");
  }
  // One row gave this path as its working folder; being refused must not have created it.
  EXPECT_FALSE(std::filesystem::exists(w.dir.file("missing")));

  // A bad host from the environment is named by its variable, before anything is fetched.
  const ProgramEnd fromEnv = RunProgram({kPellwick, "--workdir", w.dir.path(), "get", "ABC"},
                                        PlainEnvironment({"PELLWICK_QUOTE_HOST=user@q.test"}));
  EXPECT_EQ(fromEnv.exitCode, 2);
  EXPECT_NE(fromEnv.err.find("PELLWICK_QUOTE_HOST needs host[:port]"), std::string::npos)
      << fromEnv.err;
  // Only a-file was put in this folder and get stores its pages in ticker/, so the absence of
  // ticker/ shows the run stopped before that.
  EXPECT_FALSE(std::filesystem::exists(w.dir.file("ticker")));
}

// Checks each help text in two ways: the pieces a row names have to be there, and the options it
// lists have to equal the row's set exactly.
TEST(CommandLineTest, HelpDescribesEveryCommandAndEachCommandsHelpTheOptionsItReads) {
  // An option missing from this list is never looked for, so a new one has to be added here and to
  // the rows whose help lists it.
  const std::vector<std::string> all = {
      "--quote-host",  "--chart-host", "--homepage", "--link-site",    "--max-page-mb",
      "--connections", "--ca-file",    "--workdir",  "--all-commands", "--home-workdir",
      "--alerts",      "--notify",     "--help",     "--version"};
  struct Case {
    std::vector<std::string> args;
    std::vector<std::string> says;
    std::vector<std::string> options;  // of all, the ones listed
  } cases[] = {
      {{"--help"},
       {"get [TICKER...]", "quotes [--csv]",
        "  headlines [--day DD.MM.YYYY] [--new] [--urls] [--format tsv|json] [TICKER...]\n",
        "alerts [--format tsv|json] [TICKER...]", "history [TICKER]", "plot TICKER --out FILE",
        "PELLWICK_WORKDIR", "PELLWICK_ALERTS", "Exit"},
       all},
      {{"get", "--help"},
       {"Usage: pellwick [options] get [TICKER...]", "PELLWICK_CONNECTIONS"},
       {"--quote-host", "--max-page-mb", "--connections", "--ca-file", "--workdir",
        "--home-workdir", "--help", "--version"}},
      {{"quotes", "--help"},
       {"Usage: pellwick [options] quotes [--csv]", "--csv"},
       {"--workdir", "--home-workdir", "--help", "--version"}},
      {{"--help", "headlines"},
       {"--day DD.MM.YYYY", "--new"},
       {"--workdir", "--home-workdir", "--notify", "--help", "--version"}},
      {{"alerts", "--help"},
       {"Usage: pellwick [options] alerts [--format tsv|json] [TICKER...]",
        "IBM quote 151.25 > 150", "Exit status: 4"},
       {"--workdir", "--home-workdir", "--alerts", "--notify", "--help", "--version"}},
      {{"history", "--help"},
       {"--import FILE..."},
       {"--workdir", "--home-workdir", "--help", "--version"}},
      {{"plot", "--help"}, {"--size WxH"}, {"--workdir", "--home-workdir", "--help", "--version"}},
      {{"plot", "ABC", "--help"},
       {"FILE.svg or FILE.png"},
       {"--workdir", "--home-workdir", "--help", "--version"}},
  };
  for (const Case& c : cases) {
    // Rows need at least one argument for front() and back(); a row with just one shows it twice,
    // as "--help --help".
    SCOPED_TRACE(c.args.front() + " " + c.args.back());
    std::vector<std::string> args{kPellwick};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const ProgramEnd end = RunProgram(args, PlainEnvironment());
    EXPECT_EQ(end.exitCode, 0);
    for (const std::string& text : c.says)
      EXPECT_NE(end.out.find(text), std::string::npos) << text << "\n" << end.out;
    for (const std::string& option : all) {
      // Two blanks before and one after pick out an entry of the option list; a name in brackets
      // or after a single blank does not count.
      const bool listed = end.out.find("  " + option + " ") != std::string::npos;
      const bool wanted = std::find(c.options.begin(), c.options.end(), option) != c.options.end();
      // Fails both on a missing option and on one too many. For quotes --help four of the fourteen
      // are wanted, so the other ten have to be absent.
      EXPECT_EQ(listed, wanted) << option << "\n" << end.out;
    }
  }
}

TEST(CommandLineTest, VersionNamesTheProgramAndItsVersion) {
  // The first element spells out its type, since bare braced lists give the loop none to deduce;
  // the second is converted to it. The pair covers the option alone and after a command word.
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"--version"}, {"quotes", "--version"}}) {
    std::vector<std::string> all{kPellwick};
    all.insert(all.end(), args.begin(), args.end());
    const ProgramEnd end = RunProgram(all, PlainEnvironment());
    EXPECT_EQ(end.exitCode, 0);
    EXPECT_EQ(end.out, std::string("pellwick ") + PW_VERSION + "\n");
    EXPECT_EQ(end.err, "");
  }
}

// Both folders hold a page for ABC, with quote 1 in one and 2 in the other, so the quote printed
// tells which folder was read.
TEST(CommandLineTest, WorkingFolderFromTheOptionElseTheEnvironmentElseTheCurrentOne) {
  CliWorkdir option, environment;
  option.page("ABC", StockPage("ABC", "1"));
  environment.page("ABC", StockPage("ABC", "2"));
  const std::string fromEnv = "PELLWICK_WORKDIR=" + environment.dir.path();

  EXPECT_EQ(RunProgram({kPellwick, "quotes", "ABC"}, PlainEnvironment({fromEnv})).out,
            kHeader + StockLine("ABC", "2") + "\r\n");
  // The variable is still set, and the option wins over it: the quote is 1.
  EXPECT_EQ(RunProgram({kPellwick, "--workdir=" + option.dir.path(), "quotes", "ABC"},
                       PlainEnvironment({fromEnv}))
                .out,
            kHeader + StockLine("ABC", "1") + "\r\n");
  // Settings options may follow the command word too.
  EXPECT_EQ(RunProgram({kPellwick, "quotes", "ABC", "--workdir", option.dir.path()},
                       PlainEnvironment({fromEnv}))
                .out,
            kHeader + StockLine("ABC", "1") + "\r\n");
}

// HOME is a temporary folder, which keeps the runs out of the real home. The first run finds it
// empty; the second finds a Pellwick folder with content, which it has to use as it is.
TEST(CommandLineTest, HomeWorkdirIsMadeOnFirstStartAndKeptAfterwards) {
  CliWorkdir home;
  const std::string folder = home.dir.file("Pellwick");
  ProgramEnd first = RunProgram({kPellwick, "--home-workdir", "quotes"},
                                PlainEnvironment({"HOME=" + home.dir.path()}));
  EXPECT_EQ(first.exitCode, 0) << first.err;
  // A new folder has no ticker list, so the table is its heading alone.
  EXPECT_EQ(first.out, kHeader);
  EXPECT_TRUE(std::filesystem::is_directory(folder));

  std::filesystem::create_directories(folder + "/ticker");
  test::WriteFile(folder + "/ticker/ABC.html", StockPage("ABC", "3"));
  test::WriteFile(folder + "/t_list.txt", "ABC\r\n");
  // No ticker is named, so ABC has to come from t_list.txt, and quote 3 from the page put in
  // ticker/ above.
  ProgramEnd again = RunProgram({kPellwick, "--home-workdir", "quotes"},
                                PlainEnvironment({"HOME=" + home.dir.path()}));
  EXPECT_EQ(again.out, kHeader + StockLine("ABC", "3") + "\r\n");
}

TEST(CommandLineTest, WithoutACommandTheWindowProgramStartsAndNeedsADisplay) {
  // The window program answers: it found no display, and says which
  // commands need none.
  const ProgramEnd end = RunProgram({kPellwick}, PlainEnvironment());
  EXPECT_EQ(end.exitCode, 1);
  EXPECT_NE(end.err.find("no graphical display"), std::string::npos) << end.err;
  EXPECT_NE(end.err.find("need no display"), std::string::npos) << end.err;

  // The working folder is checked before the display.
  const ProgramEnd missing =
      RunProgram({kPellwick, "--workdir", "/nonexistent/pellwick"}, PlainEnvironment());
  // This run lacks a display as well, which alone would end in status 1; the 2 tells which check
  // came first.
  EXPECT_EQ(missing.exitCode, 2);
  EXPECT_NE(missing.err.find("Cannot use the working folder /nonexistent/pellwick"),
            std::string::npos)
      << missing.err;
}

}  // namespace
}  // namespace pw
