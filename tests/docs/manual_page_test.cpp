// The manual page as built: groff reads it without a warning, and it holds
// every command and option with the texts pellwick's --help prints.
#include "docs/manual_page.h"

#include <gtest/gtest.h>

#include <cctype>

#include "support/child_process.h"
#include "support/temp_dir.h"

namespace pw {
namespace {

using test::PlainEnvironment;
using test::ProgramEnd;
using test::RunProgram;

const std::string kPage = std::string(PW_DOCS_DIR) + "/pellwick.1";

// Runs of white space as one blank, none at the end, letters in lower case.
std::string Plain(std::string_view text) {
  std::string plain;
  for (char c : text) {
    if (std::isspace(static_cast<unsigned char>(c))) {
      if (!plain.empty() && plain.back() != ' ') plain += ' ';
    } else {
      plain += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
  }
  if (!plain.empty() && plain.back() == ' ') plain.pop_back();
  return plain;
}

// The page as man shows it, in ASCII and without hyphenation.
std::string Rendered(const std::string& page) {
  const ProgramEnd end = RunProgram(
      {"/usr/bin/groff", "-ww", "-man", "-Tascii", "-P-cbou", "-rHY=0", page}, PlainEnvironment());
  EXPECT_EQ(end.exitCode, 0);
  EXPECT_EQ(end.err, "");
  return end.out;
}

std::string Help(const std::vector<std::string>& args) {
  std::vector<std::string> all{PW_PELLWICK};
  all.insert(all.end(), args.begin(), args.end());
  const ProgramEnd end = RunProgram(all, PlainEnvironment());
  EXPECT_EQ(end.exitCode, 0);
  return end.out;
}

struct HelpEntry {
  std::string head;  // "--day DD.MM.YYYY"
  std::string text;  // its lines, but "default ..." and "environment ..."
  std::string shownDefault;
  std::string environment;
};

// The option entries of a help text: "  --name VALUE   text", its further
// lines at the text's column.
std::vector<HelpEntry> HelpEntries(const std::string& help) {
  std::vector<HelpEntry> entries;
  std::size_t at = 0;
  while (at < help.size()) {
    const std::size_t end = std::min(help.find('\n', at), help.size());
    const std::string line = help.substr(at, end - at);
    at = end + 1;
    if (line.rfind("  --", 0) == 0) {
      entries.push_back({});
      entries.back().head = line.substr(2, line.find("  ", 2) - 2);
    } else if (entries.empty() || line.rfind(std::string(28, ' '), 0) != 0) {
      if (line.empty() || line[0] != ' ') entries.push_back({});  // ends an entry
      continue;
    }
    if (entries.back().head.empty()) continue;
    const std::string text = line.size() > 28 ? line.substr(28) : "";
    if (text.rfind("default ", 0) == 0)
      entries.back().shownDefault = text.substr(8);
    else if (text.rfind("environment ", 0) == 0)
      entries.back().environment = text.substr(12);
    else
      entries.back().text += text + " ";
  }
  std::erase_if(entries, [](const HelpEntry& e) { return e.head.empty(); });
  return entries;
}

TEST(ManualPageTest, GroffReadsItWithoutAWarning) {
  const ProgramEnd end =
      RunProgram({"/usr/bin/groff", "-ww", "-man", "-Tutf8", kPage}, PlainEnvironment());
  EXPECT_EQ(end.exitCode, 0);
  EXPECT_EQ(end.err, "");
  const std::string source = test::ReadFile(kPage);
  for (char c : source) EXPECT_LT(static_cast<unsigned char>(c), 0x80);
  EXPECT_EQ(source.find('@'), std::string::npos) << "a mark left unfilled";
  for (const char* section : {"NAME", "SYNOPSIS", "DESCRIPTION", "COMMANDS", "OPTIONS",
                              "ENVIRONMENT", "FILES", "EXIT STATUS", "EXAMPLES", "SEE ALSO"})
    EXPECT_NE(source.find(std::string("\n.SH ") + section + "\n"), std::string::npos) << section;
  EXPECT_NE(source.find(".TH PELLWICK 1 2027-01-01 \"pellwick " PW_VERSION "\""),
            std::string::npos);
}

TEST(ManualPageTest, HoldsEveryCommandAndOptionWithTheTextsOfHelp) {
  const std::string page = Plain(Rendered(kPage));
  const std::string help = Help({"--help"});
  std::size_t options = 0;
  for (const HelpEntry& e : HelpEntries(help)) {
    SCOPED_TRACE(e.head);
    ++options;
    EXPECT_NE(page.find(Plain(e.head)), std::string::npos);
    // --help's own line is "show this text"; the page says more.
    if (e.head != "--help") {
      EXPECT_NE(page.find(Plain(e.text)), std::string::npos) << e.text;
    }
    if (!e.shownDefault.empty()) {
      EXPECT_NE(page.find(Plain("default: " + e.shownDefault + ".")), std::string::npos);
    }
    if (!e.environment.empty()) {
      EXPECT_NE(page.find(Plain("environment: " + e.environment)), std::string::npos);
    }
  }
  EXPECT_GE(options, 13u);
  // Each command: its usage, its rules and its own options.
  std::size_t commands = 0;
  for (std::size_t at = help.find("Commands:\n") + 10; help.compare(at, 2, "  ") == 0;) {
    const std::size_t end = help.find('\n', at);
    std::string line = help.substr(at + 2, end - at - 2);
    at = end + 1;
    if (line[0] == ' ') continue;  // a summary on a line of its own
    // A command's name is its lower-case words ("news get"), before its
    // options and operands.
    std::vector<std::string> words;
    for (std::size_t from = 0; from < line.size();) {
      const std::size_t to = std::min(line.find(' ', from), line.size());
      const std::string word = line.substr(from, to - from);
      if (word.empty() || !std::islower(static_cast<unsigned char>(word[0]))) break;
      words.push_back(word);
      from = to + 1;
    }
    SCOPED_TRACE(line);
    ++commands;
    words.push_back("--help");
    const std::string own = Help(words);
    const std::string usage = own.substr(26, own.find('\n') - 26);
    EXPECT_NE(page.find(Plain("pellwick [options] " + usage)), std::string::npos) << usage;
    const std::size_t rules = own.find("\n\n") + 2;
    std::string details = own.substr(rules, own.find("\n  --", rules) - rules);
    details = details.substr(0, details.find("\n\nOptions:"));
    EXPECT_NE(page.find(Plain(details)), std::string::npos) << details;
    const std::vector<HelpEntry> entries = HelpEntries(own.substr(0, own.find("Options:")));
    for (const HelpEntry& e : entries) {
      EXPECT_NE(page.find(Plain(e.head)), std::string::npos) << e.head;
      EXPECT_NE(page.find(Plain(e.text)), std::string::npos) << e.text;
    }
  }
  EXPECT_EQ(commands, CommandTable().size());
}

// A command or option added to the tables is on the page without more work.
TEST(ManualPageTest, ACommandOfTheTableIsOnThePage) {
  static constexpr CommandOption kOptions[] = {
      {.name = "--since",
       .value = "DAY",
       .help = "only news since DAY\nand later",
       .kind = ValueKind::kText},
  };
  std::vector<CommandInfo> commands(CommandTable().begin(), CommandTable().end());
  commands.push_back({CommandKind::kCheck, "news search", "search the stored news",
                      "Searches the articles of news/ for the words given.\n", kOptions,
                      kReadByPageScans, OperandKind::kNone});
  std::vector<SettingsOptionInfo> options = SettingsOptions();
  options.insert(options.begin(),
                 {"--alerts", "PELLWICK_ALERTS", "FILE", "the alerts file", "the alerts file",
                  "alerts.toml", ValueKind::kFile, kReadByWindow});
  test::ScopedTempDir dir;
  test::WriteFile(dir.file("pellwick.1"),
                  ManualPage({test::ReadFile(PW_SOURCE_DIR "/res/man/pellwick.1.in"), "9.9",
                              "2030-01-02", commands, options}));
  const std::string page = Plain(Rendered(dir.file("pellwick.1")));
  for (const char* text :
       {"pellwick [options] news search [--since day]", "searches the articles of news/",
        "--since day only news since day and later.", "--alerts file the alerts file.",
        "default: alerts.toml.", "environment: pellwick_alerts.", "pellwick_alerts the value of",
        "pellwick 9.9 2030-01-02"})
    EXPECT_NE(page.find(text), std::string::npos) << text;
}

}  // namespace
}  // namespace pw
