/*
 * Writes the shell code that the POSIX-style completion scripts have in common, by turning the
 * completion model into arms of case statements. PosixScript puts the function templates into a
 * script, then fills their marks with the arms and the working folder's names. ValueArms serves at
 * two depths: for the global options and, through CommandValueArms, inside a command's arm. The
 * kind an arm prints is read back by the script to choose between files, folders and words. Arms
 * end their own lines, so the esac behind a mark starts a new one.
 */
#include "docs/shell_values.h"

#include "docs/shell_text.h"

namespace pw {

namespace {

// The global options are tried before the command's own. A matching arm returns 0 itself, so
// return 1 is reached just when neither case has an arm for the option.
constexpr std::string_view kValueFunction =
    R"script(# What the value of option $2 is, after command $1 (which may be empty):
# text, file, folder or "word W...". Fails for an option without a value.
_pellwick_value() {
  case $2 in
@GLOBAL_VALUES@  esac
  case $1 in
@COMMAND_VALUES@  esac
  return 1
})script";

constexpr std::string_view kCommandTests = R"script(_pellwick_is_command() {
  case $1 in
@COMMANDS@  esac
  return 1
}

_pellwick_takes_tickers() {
  case $1 in
@TICKER_COMMANDS@  esac
  return 1
})script";

// read fails on a last line without a line end but has filled line by then, so the -n test after
// it keeps that ticker. A list that is absent or unreadable gives no tickers and still counts as
// success.
constexpr std::string_view kTickersFunction =
    R"script(# The tickers of the list in folder $1, one to a line, without the CR of
# its CR LF line ends.
_pellwick_tickers() {
  local line list=$1/@TICKER_LIST@
  [[ -f $list && -r $list ]] || return 0
  while IFS= read -r line || [[ -n $line ]]; do
    line=${line%$'\r'}
    [[ -n $line ]] && printf '%s\n' "$line"
  done <"$list"
})script";

}  // namespace

std::string ValueKindText(const CompletionOption& option) {
  switch (option.kind) {
    case ValueKind::kNone: return {};
    case ValueKind::kText: return "text";
    case ValueKind::kFile: return "file";
    case ValueKind::kFolder: return "folder";
    // The script splits the words at blanks again, so a word cannot hold one: a and b give "word a
    // b".
    case ValueKind::kWord: {
      std::string text = "word";
      for (const std::string& w : option.words) text += " " + w;
      return text;
    }
  }
  return {};
}

// A switch gets no arm, so _pellwick_value fails for it and the word after it is not taken as its
// value.
std::string ValueArms(const std::vector<CompletionOption>& options, const std::string& indent) {
  std::string arms;
  for (const CompletionOption& o : options)
    if (o.kind != ValueKind::kNone)
      arms += indent + ShellQuoted(o.name) + ") printf '%s\\n' " + ShellQuoted(ValueKindText(o)) +
              "; return 0 ;;\n";
  return arms;
}

std::string CommandValueArms(const CompletionModel& model) {
  std::string arms;
  for (const CompletionCommand& c : model.commands) {
    const std::string values = ValueArms(c.options, "        ");
    if (!values.empty())
      arms += "    " + ShellQuoted(c.name) + ")\n      case $2 in\n" + values +
              "      esac\n      ;;\n";
  }
  return arms;
}

std::string CommandOptionArms(const CompletionModel& model) {
  std::string arms;
  for (const CompletionCommand& c : model.commands)
    if (!c.options.empty())
      arms += "    " + ShellQuoted(c.name) + ") printf '%s\\n' " +
              QuotedWords(NamesOf(c.options), ShellQuoted) + " ;;\n";
  return arms;
}

std::string CommandWordArms(const CompletionModel& model) {
  std::string arms;
  for (const std::string& prefix : CommandPrefixes(model))
    arms += "    " + ShellQuoted(prefix) + ") printf '%s\\n' " +
            QuotedWords(NextCommandWords(model, prefix), ShellQuoted) + " ;;\n";
  return arms;
}

std::string CommandArms(const CompletionModel& model, bool onlyTickers) {
  std::string arms;
  for (const std::string& name : CommandNames(model, onlyTickers))
    arms += "    " + ShellQuoted(name) + ") return 0 ;;\n";
  return arms;
}

std::vector<std::string> NamesOf(const std::vector<CompletionOption>& options) {
  std::vector<std::string> names;
  names.reserve(options.size());
  for (const CompletionOption& o : options) names.push_back(o.name);
  return names;
}

std::vector<TextMark> WorkDirMarks(const CompletionModel& model) {
  return {{"@WORKDIR_OPTION@", model.workDirOption}, {"@WORKDIR_VARIABLE@", model.workDirVariable},
          {"@HOME_SWITCH@", model.homeSwitch},       {"@HOME_VARIABLE@", model.homeVariable},
          {"@HOME_FOLDER@", model.homeFolder},       {"@TICKER_LIST@", model.tickerList}};
}

std::string PosixScript(std::string_view script, const CompletionModel& model,
                        const std::vector<TextMark>& ownMarks) {
  // The shared functions first: they hold marks of their own.
  const std::string whole =
      FillMarks(script, {{"@VALUE_FUNCTION@", std::string(kValueFunction)},
                         {"@COMMAND_TESTS@", std::string(kCommandTests)},
                         {"@TICKERS_FUNCTION@", std::string(kTickersFunction)}});
  std::vector<TextMark> marks{{"@GLOBAL_VALUES@", ValueArms(model.options, "    ")},
                              {"@COMMAND_VALUES@", CommandValueArms(model)}};
  // The order counts: a text put in may hold marks that stand later in this list, so ownMarks can
  // use the command and working folder marks but not the two value marks.
  marks.insert(marks.end(), ownMarks.begin(), ownMarks.end());
  marks.push_back({"@COMMANDS@", CommandArms(model, false)});
  marks.push_back({"@TICKER_COMMANDS@", CommandArms(model, true)});
  for (TextMark& mark : WorkDirMarks(model)) marks.push_back(std::move(mark));
  return FillMarks(whole, marks);
}

}  // namespace pw
