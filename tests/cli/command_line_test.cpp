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
      {{"quotes", "a/b"}, "\"a/b\" cannot be a ticker"},
      {{"get", ".."}, "\"..\" cannot be a ticker"},
      {{"get", ". "}, "\". \" cannot be a ticker"},
      {{"headlines", ""}, "\"\" cannot be a ticker"},
      {{"--max-page-mb=0", "quotes"}, "--max-page-mb needs a whole number"},
      {{"--workdir", w.dir.file("missing"), "quotes"}, "Cannot use the working folder"},
      {{"--workdir", w.dir.file("a-file"), "get", "ABC"}, "Not a directory"},
      {{"--home-workdir", "quotes"}, "--home-workdir needs HOME"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> args{kPellwick};
    args.insert(args.end(), c.args.begin(), c.args.end());
    SCOPED_TRACE(c.args.empty() ? std::string() : c.args.back());
    const ProgramEnd end = RunProgram(args, PlainEnvironment());
    EXPECT_EQ(end.exitCode, 2);
    EXPECT_NE(end.err.find(c.says), std::string::npos) << end.err;
    EXPECT_EQ(std::count(end.err.begin(), end.err.end(), '\n'), 1) << end.err;
    EXPECT_EQ(end.err.rfind("pellwick", 0), 0u) << end.err;
    EXPECT_EQ(end.out, "");
  }
  EXPECT_FALSE(std::filesystem::exists(w.dir.file("missing")));
}

TEST(CommandLineTest, HelpDescribesEveryCommandAndOption) {
  const ProgramEnd all = RunProgram({kPellwick, "--help"}, PlainEnvironment());
  EXPECT_EQ(all.exitCode, 0);
  for (const char* text :
       {"get [TICKER...]", "quotes [--csv]", "headlines [--day DD.MM.YYYY]", "history [TICKER]",
        "plot TICKER --out FILE", "--workdir DIR",
        "PELLWICK_WORKDIR", "--home-workdir", "--quote-host", "--max-page-mb", "Exit"})
    EXPECT_NE(all.out.find(text), std::string::npos) << text;

  struct Case {
    std::vector<std::string> args;
    std::string says;
  } commands[] = {
      {{"get", "--help"}, "Usage: pellwick [options] get [TICKER...]"},
      {{"quotes", "--help"}, "--csv"},
      {{"--help", "headlines"}, "--day DD.MM.YYYY"},
      {{"history", "--help"}, "--import FILE..."},
      {{"plot", "--help"}, "--size WxH"},
      {{"plot", "ABC", "--help"}, "FILE.svg or FILE.png"},
  };
  for (const Case& c : commands) {
    std::vector<std::string> args{kPellwick};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const ProgramEnd end = RunProgram(args, PlainEnvironment());
    EXPECT_EQ(end.exitCode, 0);
    EXPECT_NE(end.out.find(c.says), std::string::npos) << end.out;
    EXPECT_NE(end.out.find("--workdir"), std::string::npos);
  }
}

TEST(CommandLineTest, WorkingFolderFromTheOptionElseTheEnvironmentElseTheCurrentOne) {
  CliWorkdir option, environment;
  option.page("ABC", StockPage("ABC", "1"));
  environment.page("ABC", StockPage("ABC", "2"));
  const std::string fromEnv = "PELLWICK_WORKDIR=" + environment.dir.path();

  EXPECT_EQ(RunProgram({kPellwick, "quotes", "ABC"}, PlainEnvironment({fromEnv})).out,
            kHeader + StockLine("ABC", "2") + "\r\n");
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

TEST(CommandLineTest, HomeWorkdirIsMadeOnFirstStartAndKeptAfterwards) {
  CliWorkdir home;
  const std::string folder = home.dir.file("Pellwick");
  ProgramEnd first = RunProgram({kPellwick, "--home-workdir", "quotes"},
                                PlainEnvironment({"HOME=" + home.dir.path()}));
  EXPECT_EQ(first.exitCode, 0) << first.err;
  EXPECT_EQ(first.out, kHeader);
  EXPECT_TRUE(std::filesystem::is_directory(folder));

  std::filesystem::create_directories(folder + "/ticker");
  test::WriteFile(folder + "/ticker/ABC.html", StockPage("ABC", "3"));
  test::WriteFile(folder + "/t_list.txt", "ABC\r\n");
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
  EXPECT_EQ(missing.exitCode, 2);
  EXPECT_NE(missing.err.find("Cannot use the working folder /nonexistent/pellwick"),
            std::string::npos)
      << missing.err;
}

}  // namespace
}  // namespace pw
