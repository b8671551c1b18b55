/*
 * Gathers the command table and the option table into one model and answers what the script
 * writers ask of it. MakeCompletionModel fills the model; the functions that take a model only
 * read it and keep the order of its commands. Command names are compared word by word, so that
 * "news search" can be completed in two steps: CommandPrefixes gives the points where a word may
 * follow, NextCommandWords and DescribedNextWords the words for one such point.
 */
#include "docs/completion_model.h"

#include <algorithm>

#include "app/list_files.h"

namespace pw {

namespace {

// Splits at blanks; a run of them gives no empty words.
std::vector<std::string> Words(std::string_view text) {
  std::vector<std::string> words;
  while (!text.empty()) {
    const std::size_t end = std::min(text.find(' '), text.size());
    if (end > 0) words.emplace_back(text.substr(0, end));
    text.remove_prefix(std::min(end + 1, text.size()));
  }
  return words;
}

void AddOnce(std::vector<std::string>& list, const std::string& item) {
  if (std::find(list.begin(), list.end(), item) == list.end()) list.push_back(item);
}

}  // namespace

std::string OneLine(std::string_view text) {
  std::string line(text);
  std::replace(line.begin(), line.end(), '\n', ' ');
  line.erase(std::min(line.find_last_not_of(' ') + 1, line.size()));
  return line;
}

CompletionModel MakeCompletionModel(std::span<const CommandInfo> commands,
                                    const std::vector<SettingsOptionInfo>& options) {
  CompletionModel model;
  for (const CommandInfo& c : commands) {
    // An operand kind other than these two counts as tickers, so a new kind does too until it is
    // excluded here.
    const bool tickers = c.operands != OperandKind::kNone && c.operands != OperandKind::kWords;
    CompletionCommand command{c.name, c.summary, {}, tickers};
    for (const CommandOption& o : c.options)
      command.options.push_back({o.name, o.kind, Words(o.words), OneLine(o.help)});
    model.commands.push_back(std::move(command));
  }
  for (const SettingsOptionInfo& o : options) {
    model.options.push_back({std::string(o.option), o.kind, {}, OneLine(o.manual)});
    // Found by name: without these entries in the option table the model's folder and home fields
    // stay empty.
    if (o.kind == ValueKind::kFolder && o.option == "--workdir") {
      model.workDirOption = o.option;
      model.workDirVariable = o.environment;
    }
    if (o.option == "--home-workdir") {
      model.homeSwitch = o.option;
      model.homeVariable = o.environment;
    }
  }
  model.homeFolder = kHomeWorkDirName;
  model.tickerList = kTickerListFile;
  return model;
}

std::vector<std::string> NextCommandWords(const CompletionModel& model, const std::string& prefix) {
  std::vector<std::string> next;
  for (const CompletionCommand& c : model.commands) {
    const std::vector<std::string> words = Words(c.name);
    const std::vector<std::string> given = Words(prefix);
    // The length test also keeps std::equal within words, and a whole command has no next word.
    // For the prefix "news", "news search" gives "search" and "get" gives nothing.
    if (words.size() <= given.size() || !std::equal(given.begin(), given.end(), words.begin()))
      continue;
    AddOnce(next, words[given.size()]);
  }
  return next;
}

std::vector<NextWord> DescribedNextWords(const CompletionModel& model, const std::string& prefix) {
  std::vector<NextWord> next;
  for (const std::string& word : NextCommandWords(model, prefix)) {
    const std::string name = prefix.empty() ? word : prefix + " " + word;
    const auto command = std::find_if(model.commands.begin(), model.commands.end(),
                                      [&](const CompletionCommand& c) { return c.name == name; });
    next.push_back({word, command == model.commands.end() ? "" : command->description});
  }
  return next;
}

std::vector<std::string> CommandNames(const CompletionModel& model, bool onlyTickers) {
  std::vector<std::string> names;
  for (const CompletionCommand& c : model.commands)
    if (!onlyTickers || c.takesTickers) names.push_back(c.name);
  return names;
}

std::vector<std::string> CommandPrefixes(const CompletionModel& model) {
  std::vector<std::string> prefixes{""};
  for (const CompletionCommand& c : model.commands) {
    std::string prefix;
    const std::vector<std::string> words = Words(c.name);
    // The last word is left out, as with it the name is whole: "news search" adds "news", "get"
    // adds nothing.
    for (std::size_t k = 0; k + 1 < words.size(); ++k) {
      prefix += (k > 0 ? " " : "") + words[k];
      AddOnce(prefixes, prefix);
    }
  }
  return prefixes;
}

}  // namespace pw
