/*
 * Writes the fish completion script from a template and the completion model. The script ends in a
 * list of complete lines, many with a condition; the conditions ask __pellwick_state for the
 * command words, the working folder and whether "--" came. That function walks the words before
 * the cursor and uses __pellwick_value to tell whether the word after an option is its value. The
 * functions below fill the marks: the arms of __pellwick_value from the options that take a value,
 * the complete lines from the command words and all options.
 */
#include "docs/completion_scripts.h"
#include "docs/shell_text.h"
#include "docs/shell_values.h"

namespace pw {

namespace {

// Fish itself reads the options and their values ("--name value" and
// "--name=value"); the functions here find the command words and the
// working folder on the line, for the commands' own options and the
// tickers.
constexpr std::string_view kScript =
    R"script(# fish completion for pellwick: the commands, their options, the tickers
# of the working folder's @TICKER_LIST@, and files or folders where an
# option takes one. Written from the program's own tables when it is built.

# What the value of option $argv[2] is, after command $argv[1] (which may
# be empty): text, file, folder or "word W...". Fails for an option
# without a value.
function __pellwick_value
    switch $argv[2]
@GLOBAL_VALUES@    end
    switch "$argv[1]"
@COMMAND_VALUES@    end
    return 1
end

function __pellwick_is_command
    contains -- "$argv[1]" @COMMANDS@
end

function __pellwick_takes_tickers
    contains -- "$argv[1]" @TICKER_COMMANDS@
end

# The command words on the line before the word being completed, the
# working folder, and whether "--" came; a line each.
function __pellwick_state
    set -l command ''
    set -l pending ''
    set -l ended ''
    set -l workdir .
    test -n "$@WORKDIR_VARIABLE@"; and set workdir $@WORKDIR_VARIABLE@
    set -l home 0
    test "$@HOME_VARIABLE@" = 1; and set home 1
    for word in (commandline -opc)[2..-1]
        if test -n "$pending"
            test "$pending" = @WORKDIR_OPTION@; and set workdir $word
            set pending ''
        else if test -z "$ended"; and string match -q -- '-*' $word
            switch $word
                case --
                    set ended 1
                case '@WORKDIR_OPTION@=*'
                    set workdir (string replace -- '@WORKDIR_OPTION@=' '' $word)
                case @HOME_SWITCH@
                    set home 1
                case '*=*'
                case '*'
                    __pellwick_value "$command" $word >/dev/null; and set pending $word
            end
        else if not __pellwick_is_command "$command"
            set command (string trim -- "$command $word")
        end
    end
    test $home = 1; and set workdir $HOME/@HOME_FOLDER@
    printf '%s\n' "$command" (string replace -r -- '^~(?=/|$)' $HOME $workdir) "$ended"
end

# True when the command words so far are $argv[1] and more must follow.
function __pellwick_at
    set -l state (__pellwick_state)
    test "$state[1]" = "$argv[1]"; and test -z "$state[3]"; and not __pellwick_is_command "$state[1]"
end

# True when the command is $argv[1].
function __pellwick_command_is
    set -l state (__pellwick_state)
    test "$state[1]" = "$argv[1]"
end

# The tickers of the working folder's list, without the CR of its CR LF
# line ends, when the command takes tickers.
function __pellwick_tickers
    set -l state (__pellwick_state)
    __pellwick_takes_tickers "$state[1]"; or return 0
    set -l list $state[2]/@TICKER_LIST@
    test -f $list -a -r $list; or return 0
    string replace -r -- '\r$' '' <$list | string match -v -- ''
end

complete -c pellwick -f
@COMPLETES@complete -c pellwick -a '(__pellwick_tickers)'
)script";

// An option without a value gets no arm, so __pellwick_value falls through to its return 1 and
// __pellwick_state does not take the next word for a value. Each arm ends in a line break because
// "end" follows the mark on the same line of the template.
std::string FishValueArms(const std::vector<CompletionOption>& options, const std::string& indent) {
  std::string arms;
  for (const CompletionOption& o : options)
    if (o.kind != ValueKind::kNone)
      arms += indent + "case " + FishQuoted(o.name) + "\n" + indent + "    echo " +
              FishQuoted(ValueKindText(o)) + "\n" + indent + "    return 0\n";
  return arms;
}

std::string FishCommandValueArms(const CompletionModel& model) {
  std::string arms;
  for (const CompletionCommand& c : model.commands) {
    const std::string values = FishValueArms(c.options, "                ");
    // A command without such options is left out rather than given an empty switch.
    if (!values.empty())
      arms += "        case " + FishQuoted(c.name) + "\n            switch $argv[2]\n" + values +
              "            end\n";
  }
  return arms;
}

// complete's flags for option o, with the condition (empty for none).
std::string OptionLine(const CompletionOption& o, const std::string& condition) {
  std::string line = "complete -c pellwick";
  if (!condition.empty()) line += " -n " + FishQuoted(condition);
  // The -l flag wants the name without its dashes: "--format" goes in as "format".
  line += " -l " + FishQuoted(o.name.rfind("--", 0) == 0 ? o.name.substr(2) : o.name);
  // -x demands a value and offers no files; -r -F demands one and offers files in spite of the
  // script's general -f. The words of kWord are quoted twice, each by itself and then as a list,
  // because -a takes one argument that fish splits again.
  switch (o.kind) {
    case ValueKind::kNone: break;
    case ValueKind::kText: line += " -x"; break;
    case ValueKind::kFile: line += " -r -F"; break;
    case ValueKind::kFolder: line += " -x -a '(__fish_complete_directories)'"; break;
    case ValueKind::kWord: line += " -x -a " + FishQuoted(QuotedWords(o.words, FishQuoted)); break;
  }
  return line + " -d " + FishQuoted(o.description) + "\n";
}

std::string Completes(const CompletionModel& model) {
  std::string lines;
  for (const std::string& prefix : CommandPrefixes(model)) {
    // The prefix is quoted inside the condition, and the condition again as the one argument of
    // -n. At "" a word such as "news", which only begins a group, gets no -d; at "news" the word
    // "search" gets its summary.
    for (const auto& [word, summary] : DescribedNextWords(model, prefix))
      lines += "complete -c pellwick -n " + FishQuoted("__pellwick_at " + FishQuoted(prefix)) +
               " -a " + FishQuoted(word) + (summary.empty() ? "" : " -d " + FishQuoted(summary)) +
               "\n";
  }
  for (const CompletionOption& o : model.options) lines += OptionLine(o, "");
  // The name is quoted so that "news search" reaches __pellwick_command_is as one argument, which
  // is compared with all the command words so far.
  for (const CompletionCommand& c : model.commands)
    for (const CompletionOption& o : c.options)
      lines += OptionLine(o, "__pellwick_command_is " + FishQuoted(c.name));
  return lines;
}

}  // namespace

// In the template another complete command follows @COMPLETES@ on the same line, so the text of
// Completes must end in a line break, as each of its lines does.
std::string FishCompletion(const CompletionModel& model) {
  std::vector<TextMark> marks{
      {"@GLOBAL_VALUES@", FishValueArms(model.options, "        ")},
      {"@COMMAND_VALUES@", FishCommandValueArms(model)},
      {"@COMMANDS@", QuotedWords(CommandNames(model, false), FishQuoted)},
      {"@TICKER_COMMANDS@", QuotedWords(CommandNames(model, true), FishQuoted)},
      {"@COMPLETES@", Completes(model)}};
  // Adds the marks for the working folder, which are not built above.
  for (TextMark& mark : WorkDirMarks(model)) marks.push_back(std::move(mark));
  return FillMarks(kScript, marks);
}

}  // namespace pw
