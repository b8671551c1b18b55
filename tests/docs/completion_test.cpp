// The completion scripts as each shell runs them: bash's function called
// with the words of a line, fish's complete -C, and zsh's completion on a
// pseudo terminal, over a working folder with its ticker list.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>

#include "docs/completion_scripts.h"
#include "support/child_process.h"
#include "support/temp_dir.h"

namespace pw {
namespace {

using test::PlainEnvironment;
using test::ProgramEnd;
using test::RunProgram;
using Words = std::set<std::string>;

// The folder the scripts are read from. The build has to define PW_DOCS_DIR.
const std::string kDocs = PW_DOCS_DIR;

// Splits at LF alone, so a CR would stay on its line. A line end at the very end adds no empty
// line: "a\nb" and "a\nb\n" both give a and b, and an empty text gives none.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  for (std::size_t at = 0; at < text.size();) {
    // On a last line without LF, find returns npos and min makes it the text's size, so that at
    // ends up past the text and the loop stops.
    const std::size_t end = std::min(text.find('\n', at), text.size());
    lines.push_back(text.substr(at, end - at));
    at = end + 1;
  }
  return lines;
}

// A working folder with a ticker list of CR LF lines, a second one in
// wd/, the home folder's Pellwick/, a file and a folder.
class CompletionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The three lists share no ticker, so the words offered tell which list was read: AAA from the
    // working folder, IBM from wd/, HOM1 from the home folder.
    test::WriteFile(dir_.file("t_list.txt"), "AAA\r\nABC\r\nXYZ\r\n");
    std::filesystem::create_directories(dir_.file("wd"));
    test::WriteFile(dir_.file("wd/t_list.txt"), "IBM\r\nIBX\r\nMSFT\r\nA B\r\n");
    std::filesystem::create_directories(dir_.file("home/Pellwick"));
    test::WriteFile(dir_.file("home/Pellwick/t_list.txt"), "HOM1\r\n");
    // The file and the folder both begin with s, so completing an s shows whether an option takes
    // files or folders only.
    test::WriteFile(dir_.file("sources.toml"), "");
    std::filesystem::create_directories(dir_.file("srcdir"));
  }

  // HOME leads into the temporary folder, so that ~ and the home working folder reach the list
  // with HOM1 and not that of whoever runs the test.
  std::vector<std::string> env(const std::vector<std::string>& extra = {}) const {
    std::vector<std::string> all{"HOME=" + dir_.file("home")};
    all.insert(all.end(), extra.begin(), extra.end());
    return PlainEnvironment(all);
  }

  // COMPREPLY for line, split into words as bash splits them ("=" a word
  // of its own).
  Words bash(const std::string& script, const std::string& line,
             const std::vector<std::string>& extraEnv = {}) const {
    // After the shift the remaining arguments are the words of the line, and COMP_CWORD is the
    // index of the last one, the word being completed. The && chain carries a failed cd or source
    // into the exit code. With an empty COMPREPLY printf still writes one empty line, which Found
    // drops.
    static const std::string kRun =
        "cd \"$1\" && source \"$2\" && shift 2 && COMP_WORDS=(\"$@\") &&"
        " COMP_CWORD=$(($# - 1)) && _pellwick && printf '%s\\n' \"${COMPREPLY[@]}\"";
    // The "bash" after kRun becomes $0, which makes the folder $1 and the script $2.
    std::vector<std::string> args{"/bin/bash", "--norc", "--noprofile", "-c",
                                  kRun,        "bash",   dir_.path(),   script};
    std::string word;
    // The added line end closes the last word, so that it needs no code of its own after the loop.
    for (char c : line + "\n") {
      if (c == ' ' || c == '=' || c == '\n') {
        // A blank stores even an empty word, but "=" stores the word before it only if there is
        // one. "quotes --format=j" becomes quotes, --format, = and j; "pellwick " becomes pellwick
        // and an empty word.
        if (!word.empty() || c != '=') args.push_back(word);
        if (c == '=') args.push_back("=");
        word.clear();
      } else {
        word += c;
      }
    }
    // A line that ends in a blank completes an empty word.
    if (!line.empty() && line.back() != ' ' && args.back().empty()) args.pop_back();
    const ProgramEnd end = RunProgram(args, env(extraEnv));
    // EXPECT and not ASSERT, which cannot be used in a function that returns a value. The caller
    // still compares the words.
    EXPECT_EQ(end.exitCode, 0) << end.err;
    EXPECT_EQ(end.err, "");
    return Found(end.out);
  }

  // complete -C "line", without the descriptions.
  Words fish(const std::string& script, const std::string& line,
             const std::vector<std::string>& extraEnv = {}) const {
    // Unlike bash -c, fish has no place for a program name: the first argument after the command
    // is already $argv[1].
    const ProgramEnd end = RunProgram(
        {"/usr/bin/fish", "--no-config", "-c",
         "cd $argv[1]; and source $argv[2]; and complete -C $argv[3]", dir_.path(), script, line},
        env(extraEnv));
    EXPECT_EQ(end.exitCode, 0) << end.err;
    EXPECT_EQ(end.err, "");
    Words words;
    for (std::string w : Lines(end.out)) {
      // A description follows its candidate after a tab. Without a tab, find returns npos and
      // substr keeps the whole line.
      w = w.substr(0, w.find('\t'));
      // fish ends a folder with a slash where bash's function gives the bare name. Dropping it
      // lets one set of words serve both shells.
      if (!w.empty() && w.back() == '/') w.pop_back();
      words.insert(w);
    }
    return words;
  }

  // The line as zsh's completion leaves it after one Tab, with the script
  // in fpath as _pellwick.
  std::string zsh(const std::string& line, const std::vector<std::string>& extraEnv = {}) const {
    const std::string fpath = dir_.file("fpath");
    std::filesystem::create_directories(fpath);
    // A test calls this for several lines in one folder, so the copy may already be there; without
    // overwrite_existing copy_file would throw.
    std::filesystem::copy_file(kDocs + "/pellwick.zsh", fpath + "/_pellwick",
                               std::filesystem::copy_options::overwrite_existing);
    // zsh runs on a terminal and could wait for good. timeout ends it after 30 seconds with a
    // nonzero exit code, which the check below reports.
    const ProgramEnd end = RunProgram(
        {"/bin/sh", "-c", "cd \"$1\" && exec timeout 30 zsh -f \"$2\" \"$3\" \"$4\"", "sh",
         dir_.path(), std::string(PW_SOURCE_DIR) + "/tests/docs/zsh_complete.zsh", fpath, line},
        env(extraEnv));
    EXPECT_EQ(end.exitCode, 0) << end.err;
    return end.out.substr(0, end.out.find('\n'));
  }

  // A set forgets order and repeats, so a candidate offered twice goes unnoticed here.
  static Words Found(const std::string& out) {
    Words words;
    for (const std::string& w : Lines(out))
      if (!w.empty()) words.insert(w);
    return words;
  }

  test::ScopedTempDir dir_;
};

// A command of two words is offered by its first word: news stands for news get and news search.
const Words kCommands = {"get", "quotes", "headlines", "alerts", "check", "history", "plot", "news"};

TEST_F(CompletionTest, BashAndFishOfferWhatTheLineLeavesOpen) {
  const struct {
    const char* line;
    // bash completes the part after "=" as a word of its own, so it offers json where fish offers
    // --format=json. bash's words also carry the backslash that a blank needs on the line.
    Words bash;
    // Empty means the same words as bash, so a line on which fish alone offers nothing cannot be
    // written in this table.
    Words fish;  // where fish says it otherwise
  } cases[] = {
      {"pellwick ge", {"get"}, {}},
      {"pellwick ", kCommands, {}},
      {"pellwick --wo", {"--workdir"}, {}},
      {"pellwick headlines --d", {"--day"}, {}},
      {"pellwick get --d", {}, {}},
      {"pellwick get --csv", {}, {}},
      {"pellwick quotes --format ", {"tsv", "json"}, {}},
      {"pellwick quotes --format=j", {"json"}, {"--format=json"}},
      {"pellwick headlines --day ", {}, {}},
      {"pellwick headlines --n", {"--new", "--notify"}, {}},
      {"pellwick history --f", {"--format", "--from"}, {}},
      {"pellwick plot A", {"AAA", "ABC"}, {}},
      {"pellwick plot ABC --out s", {"sources.toml", "srcdir"}, {}},
      // The tickers of the list, without its CRs.
      {"pellwick quotes A", {"AAA", "ABC"}, {}},
      {"pellwick --workdir wd quotes I", {"IBM", "IBX"}, {}},
      {"pellwick --workdir=wd get M", {"MSFT"}, {}},
      {"pellwick get --workdir wd A", {"A\\ B"}, {"A B"}},
      {"pellwick --home-workdir --workdir wd get H", {"HOM1"}, {}},
      {"pellwick --workdir ~/Pellwick check ", {"HOM1"}, {}},
      {"pellwick get -- A", {"AAA", "ABC"}, {}},
      {"pellwick --connections 4 check X", {"XYZ"}, {}},
      // Files, and only folders for --workdir.
      {"pellwick --sources s", {"sources.toml", "srcdir"}, {}},
      {"pellwick quotes --ca-file=sr", {"srcdir"}, {"--ca-file=srcdir"}},
      {"pellwick --workdir s", {"srcdir"}, {}},
      {"pellwick --workdir=wd/", {}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    EXPECT_EQ(bash(kDocs + "/pellwick.bash", c.line), c.bash);
    EXPECT_EQ(fish(kDocs + "/pellwick.fish", c.line), c.fish.empty() ? c.bash : c.fish);
  }
  // Options after a command: its own and the settings.
  const Words options = bash(kDocs + "/pellwick.bash", "pellwick quotes --");
  for (const char* o : {"--csv", "--format", "--workdir", "--quote-host", "--help", "--version"})
    EXPECT_EQ(options.count(o), 1u) << o;
  // --day belongs to headlines, so offering it after quotes would mean that the commands' options
  // are mixed up.
  EXPECT_EQ(options.count("--day"), 0u);
  // Comparing the full sets extends the checks above to fish and finds an option that one of the
  // two scripts lacks.
  EXPECT_EQ(fish(kDocs + "/pellwick.fish", "pellwick quotes --"), options);
}

TEST_F(CompletionTest, TheWorkingFolderMayComeFromTheEnvironment) {
  for (const std::vector<std::string>& env :
       {std::vector<std::string>{"PELLWICK_WORKDIR=wd"}, {"PELLWICK_HOME_WORKDIR=1"}}) {
    // Index 9 is the first letter after "PELLWICK_": W in PELLWICK_WORKDIR, H in
    // PELLWICK_HOME_WORKDIR.
    const Words expected = env[0][9] == 'W' ? Words{"IBM", "IBX", "MSFT", "A\\ B"} : Words{"HOM1"};
    EXPECT_EQ(bash(kDocs + "/pellwick.bash", "pellwick check ", env), expected) << env[0];
  }
  EXPECT_EQ(fish(kDocs + "/pellwick.fish", "pellwick check I", {"PELLWICK_WORKDIR=wd"}),
            (Words{"IBM", "IBX"}));
}

TEST_F(CompletionTest, ZshCompletesAsATabOnItsLineDoes) {
  const struct {
    const char* line;
    // A finished word is followed by a blank, a folder by a slash so that the path can go on. The
    // quoted 'wd' has to be unquoted to find its list, yet stays quoted on the line.
    const char* completed;
  } cases[] = {
      {"pellwick ge", "pellwick get "},
      {"pellwick quotes --fo", "pellwick quotes --format "},
      {"pellwick quotes --format=j", "pellwick quotes --format=json "},
      {"pellwick --workdir wd get MS", "pellwick --workdir wd get MSFT "},
      {"pellwick --workdir 'wd' get A", "pellwick --workdir 'wd' get A\\ B "},
      {"pellwick headlines X", "pellwick headlines XYZ "},
      {"pellwick --workdir sr", "pellwick --workdir srcdir/"},
      {"pellwick --sources sou", "pellwick --sources sources.toml "},
  };
  for (const auto& c : cases) EXPECT_EQ(zsh(c.line), c.completed) << c.line;
  EXPECT_EQ(zsh("pellwick check H", {"PELLWICK_HOME_WORKDIR=1"}), "pellwick check HOM1 ");
}

TEST_F(CompletionTest, EveryScriptIsValidForItsShell) {
  for (const auto& [shell, file] :
       {std::pair<std::string, std::string>{"/bin/bash", "pellwick.bash"},
        {"/usr/bin/zsh", "pellwick.zsh"},
        {"/usr/bin/fish", "pellwick.fish"}}) {
    // With -n the shell parses the script and runs nothing, so this finds errors of syntax only.
    const ProgramEnd end = RunProgram({shell, "-n", kDocs + "/" + file}, PlainEnvironment());
    EXPECT_EQ(end.exitCode, 0) << file << end.err;
    EXPECT_EQ(end.err, "") << file;
  }
}

// A command added to the tables, in a group of two words, completes
// without more work in every shell.
TEST_F(CompletionTest, ACommandOfTheTableCompletesWithItsOptions) {
  CompletionModel model = MakeCompletionModel(CommandTable(), SettingsOptions());
  const std::string bashScript = dir_.file("pellwick.bash");
  const std::string fishScript = dir_.file("pellwick.fish");
  // The scripts are generated from the model here, not taken from kDocs, so this test follows the
  // tables directly.
  test::WriteFile(bashScript, BashCompletion(model));
  test::WriteFile(fishScript, FishCompletion(model));
  const struct {
    const char* line;
    Words words;
  } cases[] = {
      {"pellwick ne", {"news"}},
      {"pellwick news ", {"get", "search"}},
      {"pellwick news s", {"search"}},
      {"pellwick news search --a", {"--alerts", "--all-commands"}},
      {"pellwick news search --t", {"--ticker"}},
      {"pellwick news get A", {}},
      {"pellwick news search A", {}},
      {"pellwick quotes --a", {"--alerts", "--all-commands"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    EXPECT_EQ(bash(bashScript, c.line), c.words);
    EXPECT_EQ(fish(fishScript, c.line), c.words);
  }
  // zsh's candidates, before the completion system sorts them.
  test::WriteFile(dir_.file("pellwick.zsh"), ZshCompletion(model));
  // The function leaves a kind in REPLY and its candidates in the array reply. print -rl writes
  // one per line, so the first line expected below is the kind and the others are name:description
  // in their order.
  const ProgramEnd end =
      RunProgram({"/usr/bin/zsh", "-f", "-c",
                  "source \"$1\" && _pellwick_candidates '' news && print -rl -- $REPLY $reply",
                  "zsh", dir_.file("pellwick.zsh")},
                 PlainEnvironment());
  EXPECT_EQ(end.out, "described\nget:store the articles of headlines\nsearch:search the stored articles\n") << end.err;
}

}  // namespace
}  // namespace pw
