/*
 * Makes the zsh completion script from a template and the completion model. The C++ side writes
 * options and command words as "name:description" entries, quoted for the shell, and PosixScript
 * puts them at the template's marks. In the script, _pellwick_candidates walks the words before
 * the cursor to learn the command, the working folder and an option still waiting for its value.
 * It then offers, in this order of preference, that option's values, option names, command words
 * or tickers; after "--" only tickers are left. The home switch, or its variable set to 1,
 * overrides a working folder given in another way.
 */
#include "docs/completion_scripts.h"
#include "docs/shell_text.h"
#include "docs/shell_values.h"

namespace pw {

namespace {

// _pellwick_candidates reads the words and leaves what to offer in REPLY
// (file, folder, words, described) and reply, so that it can be run on its
// own; _pellwick hands that to the completion system. The words are as
// typed: (Q) takes the quoting off a folder's name.
constexpr std::string_view kScript = R"script(#compdef pellwick
# zsh completion for pellwick: the commands, their options, the tickers of
# the working folder's @TICKER_LIST@, and files or folders where an option
# takes one. Written from the program's own tables when it is built.

@VALUE_FUNCTION@

# The options after command $1 (empty: before a command word), as
# "name:what it does".
_pellwick_described_options() {
  printf '%s\n' @GLOBAL_OPTIONS@
  case $1 in
@COMMAND_OPTIONS@  esac
}

# The words that may follow the command words $1, as "word:what it does".
_pellwick_described_words() {
  case $1 in
@COMMAND_WORDS@  esac
}

@COMMAND_TESTS@

@TICKERS_FUNCTION@

# $1: the word being completed; then the words before it, after pellwick.
_pellwick_candidates() {
  local cur=$1 command= pending= ended= word kind valueof= out
  local workdir=${@WORKDIR_VARIABLE@:-.} home=${@HOME_VARIABLE@:-0}
  shift
  for word in "$@"; do
    if [[ -n $pending ]]; then
      [[ $pending == @WORKDIR_OPTION@ ]] && workdir=${(Q)word}
      pending=
    elif [[ -z $ended && $word == -* ]]; then
      case $word in
        --) ended=1 ;;
        @WORKDIR_OPTION@=*) workdir=${(Q)word#*=} ;;
        @HOME_SWITCH@) home=1 ;;
        *=*) ;;
        *) _pellwick_value "$command" "$word" >/dev/null && pending=$word ;;
      esac
    elif ! _pellwick_is_command "$command"; then
      command=${command:+$command }$word
    fi
  done
  [[ $home == 1 ]] && workdir=$HOME/@HOME_FOLDER@
  workdir=${workdir/#\~/$HOME}
  valueof=$pending
  if [[ -z $valueof && -z $ended && $cur == --*=* ]]; then
    valueof=${cur%%=*}
  fi
  reply=()
  REPLY=
  if [[ -n $valueof ]]; then
    kind=$(_pellwick_value "$command" "$valueof") || return 0
    case $kind in
      file | folder) REPLY=$kind ;;
      word\ *) REPLY=words reply=(${=kind#word }) ;;
    esac
    return 0
  elif [[ -z $ended && $cur == -* ]]; then
    REPLY=described
    out=$(_pellwick_described_options "$command")
  elif [[ -z $ended ]] && ! _pellwick_is_command "$command"; then
    REPLY=described
    out=$(_pellwick_described_words "$command")
  elif _pellwick_takes_tickers "$command"; then
    REPLY=words
    out=$(_pellwick_tickers "$workdir")
  fi
  [[ -n $out ]] && reply=("${(@f)out}")
  return 0
}

_pellwick() {
  local -a reply
  local REPLY
  _pellwick_candidates "${words[CURRENT]}" "${(@)words[2,CURRENT-1]}"
  [[ $REPLY != described && ${words[CURRENT]} == --*=* ]] && compset -P '*='
  case $REPLY in
    file) _files ;;
    folder) _files -/ ;;
    words) compadd -a reply ;;
    described) _describe -t pellwick pellwick reply ;;
  esac
}

if [[ ${zsh_eval_context[-1]} == loadautofunc ]]; then
  _pellwick "$@"
elif (( $+functions[compdef] )); then
  compdef _pellwick pellwick
fi
)script";

// "name:description", the name's colons escaped as _describe reads them.
std::string Described(const std::string& name, const std::string& description) {
  std::string entry;
  for (char c : name) {
    // _describe splits an entry at its first bare colon, so colons in the name get a backslash,
    // and so do backslashes: the name a:b with the description c gives a\:b:c.
    if (c == ':' || c == '\\') entry += '\\';
    entry += c;
  }
  return description.empty() ? entry : entry + ":" + description;
}

std::string DescribedOptions(const std::vector<CompletionOption>& options) {
  std::vector<std::string> entries;
  entries.reserve(options.size());
  for (const CompletionOption& o : options) entries.push_back(Described(o.name, o.description));
  // The script prints one entry to a line and splits the output at line ends again, so an entry
  // with a line end in it would be offered as two.
  return QuotedWords(entries, ShellQuoted);
}

// A command without options gets no arm; after it the script still shows the global options, which
// _pellwick_described_options prints first.
std::string DescribedOptionArms(const CompletionModel& model) {
  std::string arms;
  for (const CompletionCommand& c : model.commands)
    if (!c.options.empty())
      arms += "    " + ShellQuoted(c.name) + ") printf '%s\\n' " + DescribedOptions(c.options) +
              " ;;\n";
  return arms;
}

std::string DescribedWordArms(const CompletionModel& model) {
  std::string arms;
  for (const std::string& prefix : CommandPrefixes(model)) {
    std::vector<std::string> entries;
    for (const auto& [word, summary] : DescribedNextWords(model, prefix))
      entries.push_back(Described(word, summary));
    // The prefix is quoted as a single pattern, because the script joins the command words typed
    // so far with one blank: the words a and b are matched by the arm 'a b'.
    arms += "    " + ShellQuoted(prefix) + ") printf '%s\\n' " + QuotedWords(entries, ShellQuoted) +
            " ;;\n";
  }
  return arms;
}

}  // namespace

// @GLOBAL_OPTIONS@ stands behind a printf on its line, so its text has no line end; the other two
// are whole arms that end theirs.
std::string ZshCompletion(const CompletionModel& model) {
  return PosixScript(kScript, model,
                     {{"@GLOBAL_OPTIONS@", DescribedOptions(model.options)},
                      {"@COMMAND_OPTIONS@", DescribedOptionArms(model)},
                      {"@COMMAND_WORDS@", DescribedWordArms(model)}});
}

}  // namespace pw
