#include "cli/command_line.h"

#include <optional>
#include <utility>

#include "app/workspace.h"
#include "app/help_lines.h"
#include "cli/command_table.h"
#include "platform/ascii.h"
#include "platform/cp1252_text.h"

namespace pw {

namespace {

// The command named by the words from first on; words is how many name it.
const CommandInfo* FindCommand(const std::vector<std::string>& args, std::size_t first,
                               std::size_t& words) {
  words = 1;
  std::string word = args[first];
  // "news" names a group of commands by its second word.
  if (word == "news" && first + 1 < args.size()) {
    word += " " + args[first + 1];
    words = 2;
  }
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

std::string TakeTicker(CommandLine& line, const std::string& arg) {
  std::string ticker;
  if (std::string error = TypedTicker(arg, ticker); !error.empty()) return error;
  if (!UsableTicker(ticker))
    return "\"" + arg + "\" cannot be a ticker: it cannot name a file in ticker/";
  line.tickers.push_back(std::move(ticker));
  return std::string();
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

// Takes the value of option at args[i] (joined: "--name=value"), or with
// takesRest every word from there on.
void TakeOptionValue(const CommandOption& option, const std::vector<std::string>& args,
                     std::size_t& i, std::optional<std::string> joined, const LocalDateTime& today,
                     CommandLine& line) {
  if (*option.value == '\0') {
    line.error = option.apply(line, "", today);
    return;
  }
  if (!joined && i + 1 >= args.size()) {
    line.error = std::string(option.name) + " needs " + option.needs;
    return;
  }
  if (!joined) joined = args[++i];
  line.error = option.apply(line, *joined, today);
  while (option.takesRest && line.error.empty() && i + 1 < args.size())
    line.error = option.apply(line, args[++i], today);
}

// The arguments after the command word: its options and operands.
void ParseCommandArgs(const std::vector<std::string>& args, std::size_t first,
                      const LocalDateTime& today, CommandLine& line) {
  const CommandInfo& command = CommandInfoOf(line.command);
  const std::string name = command.name;
  const auto takeOperand = command.takeOperand ? command.takeOperand : &TakeTicker;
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
      TakeOptionValue(*option, args, i, std::move(value), today, line);
      continue;
    } else if (!arg.empty() && arg.front() == '-') {
      line.error =
          "unknown option " + arg + " of " + name + " (pellwick " + name + " --help lists them)";
      return;
    }
    line.error = takeOperand(line, arg);
  }
  // The help needs none of the arguments it describes.
  if (line.error.empty() && !line.help && command.check) line.error = command.check(line);
}

}  // namespace

// A ticker comes typed in UTF-8 and is used in Windows-1252, as t_list.txt
// and the window hold it, so that both name the same files and request.
std::string TypedTicker(const std::string& arg, std::string& ticker) {
  const std::string head = "\"" + arg + "\" cannot be a ticker: ";
  if (!IsValidUtf8(arg)) return head + "it is not UTF-8 text";
  std::optional<std::string> converted = Utf8ToCp1252(arg);
  if (!converted)
    return head + "tickers are Windows-1252 text, which has no " + CharactersOutsideCp1252(arg);
  ticker = std::move(*converted);
  return std::string();
}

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
    std::size_t words = 1;
    const CommandInfo* command = FindCommand(rest, 0, words);
    if (!command) {
      line.error = rest.front() == "news"
                       ? std::string("news needs get or search (pellwick --help lists them)")
                       : "unknown command " + rest.front() + " (pellwick --help lists them)";
      return line;
    }
    line.command = command->kind;
    ParseCommandArgs(rest, words, today, line);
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
      "or sources file, 3 a check that found a fault; alerts: 4 when a rule\n"
      "fired, 2 for a bad rule.\n"
      "A TICKER is typed in UTF-8 and taken as the Windows-1252 text that\n"
      "t_list.txt holds; one with a character Windows-1252 lacks is refused.\n\n";
  return text + SettingsHelpText(kReadByAll);
}

}  // namespace pw
