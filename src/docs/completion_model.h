// What a shell completes for pellwick, taken from the command table and the
// option table: the commands and their own options, the options that may
// stand anywhere, and what each option's value is. The completion scripts
// of every shell are written from this one model.
#pragma once

#include <span>
#include <string>
#include <vector>

#include "app/settings.h"
#include "cli/command_table.h"

namespace pw {

struct CompletionOption {
  std::string name;  // "--format"
  ValueKind kind = ValueKind::kNone;
  std::vector<std::string> words;  // kWord: what it takes
  std::string description;         // its help on one line
};

struct CompletionCommand {
  // One or more words: "get", or "news search" for a command of a group.
  std::string name;
  std::string description;
  std::vector<CompletionOption> options;  // its own
  bool takesTickers = false;
};

struct CompletionModel {
  std::vector<CompletionCommand> commands;
  // Before or after the command word: the settings, --help, --version.
  std::vector<CompletionOption> options;
  // Where the tickers come from: the working folder's list.
  std::string workDirOption;    // "--workdir"
  std::string workDirVariable;  // "PELLWICK_WORKDIR"
  std::string homeSwitch;       // "--home-workdir"
  std::string homeVariable;     // "PELLWICK_HOME_WORKDIR", on at 1
  std::string homeFolder;       // "Pellwick", in the home folder
  std::string tickerList;       // "t_list.txt"
};

CompletionModel MakeCompletionModel(std::span<const CommandInfo> commands,
                                    const std::vector<SettingsOptionInfo>& options);

// The words that may follow the command words given so far (prefix: ""
// or "news"): the next word of each command that begins with them.
std::vector<std::string> NextCommandWords(const CompletionModel& model, const std::string& prefix);

// A word of NextCommandWords with the summary of the command that it
// ends; the summary is empty where the word only begins a group.
struct NextWord {
  std::string word;
  std::string summary;
};
std::vector<NextWord> DescribedNextWords(const CompletionModel& model, const std::string& prefix);

// The names of every command, or only of those that take tickers.
std::vector<std::string> CommandNames(const CompletionModel& model, bool onlyTickers);

// Every group of words that is the beginning of a command but not a whole
// one, and "" first.
std::vector<std::string> CommandPrefixes(const CompletionModel& model);

// text with its lines ('\n') joined by blanks, trailing blanks dropped.
std::string OneLine(std::string_view text);

}  // namespace pw
