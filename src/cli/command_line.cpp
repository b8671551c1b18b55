#include "cli/command_line.h"

#include <optional>

#include "app/file_names.h"
#include "app/help_lines.h"
#include "cli/command_table.h"
#include "platform/ascii.h"

namespace pw {

namespace {

const CommandInfo* FindCommand(const std::string& word) {
  for (const CommandInfo& c : CommandTable())
    if (word == c.name) return &c;
  return nullptr;
}

// A ticker given on the command line names its page file; one that cannot
// (also once its trailing blanks are gone, as get requests it) is refused
// before anything is read or fetched.
bool UsableTicker(const std::string& ticker) {
  return IsBareFileName(ticker) && IsBareFileName(TrimTrailingSpace(ticker));
}

// The option of command that arg gives, as "--name" or "--name=value"
// (only an option with a value takes the second form); null for none.
const CommandOption* FindOption(const CommandInfo& command, const std::string& arg,
                                std::optional<std::string>& joinedValue) {
  for (const CommandOption& o : command.options) {
    const std::string name = o.name;
    if (arg == name) return &o;
    if (*o.value != '\0' && arg.rfind(name + "=", 0) == 0) {
      joinedValue = arg.substr(name.size() + 1);
      return &o;
    }
  }
  return nullptr;
}

// The arguments after the command word: its options, then tickers.
void ParseCommandArgs(const std::vector<std::string>& args, std::size_t first,
                      const LocalDateTime& today, CommandLine& line) {
  const CommandInfo& command = CommandInfoOf(line.command);
  const std::string name = command.name;
  bool optionsEnded = false;
  for (std::size_t i = first; i < args.size() && line.error.empty(); ++i) {
    const std::string& arg = args[i];
    std::optional<std::string> value;
    if (optionsEnded) {
      // Past "--" every word is an operand.
    } else if (arg == "--") {
      optionsEnded = true;
      continue;
    } else if (const CommandOption* option = FindOption(command, arg, value)) {
      if (*option->value != '\0' && !value) {
        if (i + 1 >= args.size()) {
          line.error = std::string(option->name) + " needs " + option->needs;
          return;
        }
        value = args[++i];
      }
      line.error = option->apply(line, value.value_or(""), today);
      continue;
    } else if (!arg.empty() && arg.front() == '-') {
      line.error =
          "unknown option " + arg + " of " + name + " (pellwick " + name + " --help lists them)";
      return;
    }
    if (!UsableTicker(arg)) {
      line.error = "\"" + arg + "\" cannot be a ticker: it cannot name a file in ticker/";
      return;
    }
    line.tickers.push_back(arg);
  }
}

}  // namespace

const char* CommandName(CommandKind command) {
  return command == CommandKind::kWindow ? "pellwick" : CommandInfoOf(command).name;
}

CommandLine ParseCommandLine(const std::vector<std::string>& args, const EnvLookup& env,
                             const LocalDateTime& today) {
  CommandLine line;
  SettingsParse parsed = ParseSettings(args, env);
  line.settings = std::move(parsed.settings);
  line.help = parsed.showHelp;
  line.version = parsed.showVersion;
  if (!parsed.error.empty()) {
    line.error = parsed.error;
    return line;
  }
  const std::vector<std::string>& rest = parsed.remaining;
  // The command word comes first; the window's toolkit options start
  // with a single '-'.
  if (!rest.empty() && !rest.front().empty() && rest.front().front() != '-') {
    const CommandInfo* command = FindCommand(rest.front());
    if (!command) {
      line.error = "unknown command " + rest.front() + " (pellwick --help lists them)";
      return line;
    }
    line.command = command->kind;
    ParseCommandArgs(rest, 1, today, line);
    return line;
  }
  for (const std::string& arg : rest) {
    if (arg.rfind("--", 0) == 0) {
      line.error = "unknown option " + arg + " (pellwick --help lists them)";
      return line;
    }
    line.toolkitArgs.push_back(arg);
  }
  return line;
}

std::string CommandHelpText(CommandKind command) {
  if (command != CommandKind::kWindow) {
    const CommandInfo& c = CommandInfoOf(command);
    std::string text = "Usage: pellwick [options] " + CommandUsage(c) + "\n\n" + c.details;
    for (const CommandOption& o : c.options)
      text += HelpLines(*o.value != '\0' ? std::string(o.name) + " " + o.value : o.name, o.help);
    return text + "\n" + SettingsHelpText(c.reads);
  }
  std::string text =
      "Usage: pellwick [options]                 start the window\n"
      "       pellwick [options] COMMAND [ARGS]  run one command without a window\n\n"
      "Commands:\n";
  constexpr std::size_t kSummaryColumn = 44;
  for (const CommandInfo& c : CommandTable()) {
    std::string usage = "  " + CommandUsage(c);
    // A usage too long for its column has the summary on a line of its own.
    if (usage.size() + 2 > kSummaryColumn) {
      text += usage + "\n";
      usage.clear();
    }
    usage.resize(kSummaryColumn, ' ');
    text += usage + c.summary + "\n";
  }
  text +=
      "\n\"pellwick COMMAND --help\" tells more. A command needs no display. Exit\n"
      "status: 0 done, 1 failed (standard error says why), 2 a bad command line\n"
      "or sources file, 3 a check that found a fault.\n\n";
  return text + SettingsHelpText(kReadByAll);
}

}  // namespace pw
