// What the bash and zsh scripts say about an option's value, which both
// read with the same small case statements.
#pragma once

#include <string>
#include <vector>

#include "docs/completion_model.h"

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

}  // namespace pw
