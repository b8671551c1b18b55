/*
 * Builds the bash completion script from a template whose @MARKS@ are filled from the completion
 * model. In the finished script _pellwick walks the words before the cursor and gathers the
 * command words, an option still waiting for its value, whether "--" came, and the working folder.
 * It then completes the first of these that applies: the option's value, an option name, the next
 * command word, or a ticker of that folder's list. The folder starts from the environment, the
 * folder option replaces it, and the home switch, applied after the walk, wins over both.
 */
#include "docs/completion_scripts.h"
#include "docs/shell_text.h"
#include "docs/shell_values.h"

namespace pw {

namespace {

// Bash splits "--name=value" at "=" (COMP_WORDBREAKS), so the value after
// it is completed as a word of its own; the words are joined again to read
// the line. A word is matched as typed: a ticker that needs quoting is
// offered quoted (printf %q).
constexpr std::string_view kScript =
    R"script(# bash completion for pellwick                            -*- shell-script -*-
# The commands, their options, the tickers of the working folder's
# @TICKER_LIST@, and files or folders where an option takes one. Written
# from the program's own tables when it is built.

@VALUE_FUNCTION@

# The options after command $1 (empty: before a command word).
_pellwick_options() {
  printf '%s\n' @GLOBAL_OPTIONS@
  case $1 in
@COMMAND_OPTIONS@  esac
}

# The words that may follow the command words $1.
_pellwick_command_words() {
  case $1 in
@COMMAND_WORDS@  esac
}

@COMMAND_TESTS@

# Folder $1 as typed: a leading ~ is the home folder, quotes and
# backslashes are dropped.
_pellwick_folder() {
  local dir=$1
  case $dir in
    \'*\' | \"*\") dir=${dir:1:${#dir}-2} ;;
    *) dir=${dir//\\/} ;;
  esac
  case $dir in
    '~') dir=$HOME ;;
    '~/'*) dir=$HOME/${dir#'~/'} ;;
  esac
  printf '%s' "$dir"
}

@TICKERS_FUNCTION@

_pellwick() {
  local cur=${COMP_WORDS[COMP_CWORD]} valueof=
  local -a words=("${COMP_WORDS[@]:0:COMP_CWORD}")
  local n=${#words[@]}
  if [[ $cur == = && $n -gt 1 && ${words[n-1]} == --* ]]; then
    valueof=${words[n-1]}
    cur=
    words=("${words[@]:0:n-1}")
  elif [[ $n -gt 2 && ${words[n-1]} == = && ${words[n-2]} == --* ]]; then
    valueof=${words[n-2]}
    words=("${words[@]:0:n-2}")
  fi
  local command= pending= ended= word i
  local workdir=${@WORKDIR_VARIABLE@:-.} home=${@HOME_VARIABLE@:-0}
  for ((i = 1; i < ${#words[@]}; i++)); do
    word=${words[i]}
    if [[ $word == --* && ${words[i+1]} == = ]]; then
      word+="=${words[i+2]}"
      ((i += 2))
    fi
    if [[ -n $pending ]]; then
      [[ $pending == @WORKDIR_OPTION@ ]] && workdir=$word
      pending=
    elif [[ -z $ended && $word == -* ]]; then
      case $word in
        --) ended=1 ;;
        @WORKDIR_OPTION@=*) workdir=${word#*=} ;;
        @HOME_SWITCH@) home=1 ;;
        *=*) ;;
        *) _pellwick_value "$command" "$word" >/dev/null && pending=$word ;;
      esac
    elif ! _pellwick_is_command "$command"; then
      command=${command:+$command }$word
    fi
  done
  [[ -z $valueof ]] && valueof=$pending
  [[ $home == 1 ]] && workdir=$HOME/@HOME_FOLDER@

  COMPREPLY=()
  local kind line
  if [[ -n $valueof ]]; then
    kind=$(_pellwick_value "$command" "$valueof") || return 0
    case $kind in
      file)
        compopt -o filenames 2>/dev/null
        mapfile -t COMPREPLY < <(compgen -f -- "$cur")
        ;;
      folder)
        compopt -o filenames 2>/dev/null
        mapfile -t COMPREPLY < <(compgen -d -- "$cur")
        ;;
      word\ *) mapfile -t COMPREPLY < <(compgen -W "${kind#word }" -- "$cur") ;;
    esac
  elif [[ -z $ended && $cur == -* ]]; then
    mapfile -t COMPREPLY < <(compgen -W "$(_pellwick_options "$command")" -- "$cur")
  elif [[ -z $ended ]] && ! _pellwick_is_command "$command"; then
    mapfile -t COMPREPLY < <(compgen -W "$(_pellwick_command_words "$command")" -- "$cur")
  elif _pellwick_takes_tickers "$command"; then
    while IFS= read -r line; do
      printf -v line '%q' "$line"
      [[ $line == "$cur"* ]] && COMPREPLY+=("$line")
    done < <(_pellwick_tickers "$(_pellwick_folder "$workdir")")
  fi
  return 0
}

complete -F _pellwick pellwick
)script";

}  // namespace

// Three marks get text made here; the others in kScript, such as @VALUE_FUNCTION@ and
// @TICKERS_FUNCTION@, are left to PosixScript, which gets the model too. A mark renamed in the
// template must be renamed where it is filled. The global options go in as separately quoted
// words, so that printf prints one a line, and stand before the case of _pellwick_options, so that
// they are offered after each command. After "pellwick news" the command words are "news", no
// whole command, so _pellwick_command_words offers what may follow, such as "search".
std::string BashCompletion(const CompletionModel& model) {
  return PosixScript(kScript, model,
                     {{"@GLOBAL_OPTIONS@", QuotedWords(NamesOf(model.options), ShellQuoted)},
                      {"@COMMAND_OPTIONS@", CommandOptionArms(model)},
                      {"@COMMAND_WORDS@", CommandWordArms(model)}});
}

}  // namespace pw
