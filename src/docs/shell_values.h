// What the completion scripts share: the option values that bash and zsh
// read with the same small case statements, the functions both scripts
// hold, and the marks of the working folder that every shell fills alike.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "docs/completion_model.h"
#include "docs/shell_text.h"

namespace pw {

// "text", "file", "folder", "word W..."; empty for a switch.
std::string ValueKindText(const CompletionOption& option);

// The case arms of a POSIX-style case on the option: each option with a
// value prints its kind and returns 0.
std::string ValueArms(const std::vector<CompletionOption>& options, const std::string& indent);

// The arms of a case on the command, each holding a case on the option
// ($2) with ValueArms: for the commands with options that take a value.
std::string CommandValueArms(const CompletionModel& model);

// The arms of a case on the command that print its own options.
std::string CommandOptionArms(const CompletionModel& model);

// The arms of a case on the command words given that print the words that
// may follow them.
std::string CommandWordArms(const CompletionModel& model);

// The arms "'name') return 0 ;;" of every command, or only of those that
// take tickers.
std::string CommandArms(const CompletionModel& model, bool onlyTickers);

std::vector<std::string> NamesOf(const std::vector<CompletionOption>& options);

// The working folder's option and variables, the home folder and the
// ticker list's name, for any shell's script.
std::vector<TextMark> WorkDirMarks(const CompletionModel& model);

// A bash or zsh script: the functions both hold put in at
// "@VALUE_FUNCTION@", "@COMMAND_TESTS@" and "@TICKERS_FUNCTION@", then its
// own marks (the options and command words) filled with the shared ones.
std::string PosixScript(std::string_view script, const CompletionModel& model,
                        const std::vector<TextMark>& ownMarks);

}  // namespace pw
