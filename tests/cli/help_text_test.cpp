// The help texts, byte for byte: the general one and each command's. A
// change to an option or a command shows here as a change of the files in
// tests/data/cli/help/, made on purpose (run the command into its file).
#include <gtest/gtest.h>

#include "cli/cli_fixture.h"

namespace pw {
namespace {

using test::kPellwick;
using test::PlainEnvironment;
using test::ProgramEnd;
using test::RunProgram;

TEST(HelpTextTest, EveryHelpPrintsExactlyItsFile) {
  struct Case {
    std::vector<std::string> args;
    std::string file;
  } cases[] = {
      {{"--help"}, "pellwick.txt"},
      {{"-h"}, "pellwick.txt"},
      {{"get", "--help"}, "get.txt"},
      {{"quotes", "--help"}, "quotes.txt"},
      {{"--help", "headlines"}, "headlines.txt"},
      {{"check", "-h"}, "check.txt"},
      {{"alerts", "--help"}, "alerts.txt"},
      {{"history", "--help"}, "history.txt"},
      {{"plot", "ABC", "--help"}, "plot.txt"},
      {{"news", "get", "--help"}, "news_get.txt"},
      {{"news", "search", "--help"}, "news_search.txt"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    std::vector<std::string> args{kPellwick};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const ProgramEnd end = RunProgram(args, PlainEnvironment());
    EXPECT_EQ(end.exitCode, 0);
    EXPECT_EQ(end.err, "");
    EXPECT_EQ(end.out, test::ReadFile(test::DataPath("cli/help/" + c.file)));
  }
}

}  // namespace
}  // namespace pw
