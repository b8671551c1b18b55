// The commands of "pellwick COMMAND": each with its own options, the
// settings it reads and its texts. Every text about a command is made of
// this one table: the command's --help, the general --help, the manual
// page and the shell completions.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "app/settings.h"
#include "cli/command_args.h"
#include "platform/clock.h"

namespace pw {

// One option given after a command word.
struct CommandOption {
  const char* name;   // "--day"
  const char* value;  // what the value is called ("DD.MM.YYYY"); empty for a switch
  const char* help;   // as --help shows it, its lines split by '\n'
  ValueKind kind = ValueKind::kNone;
  // kWord: the words it takes, blank-separated ("tsv json").
  const char* words = "";
  // What the error says when the value is missing: "--day needs " + needs.
  const char* needs = "";
  // Takes the value (empty for a switch) into line; the error for
  // standard error when it is none the option takes, else empty.
  std::string (*apply)(CommandLine& line, const std::string& value,
                       const LocalDateTime& today) = nullptr;
  // The command needs it: its usage shows it without brackets.
  bool required = false;
  // It takes every word after it, each a value of its own (value "FILE...").
  bool takesRest = false;
};

// What the words after a command's options are.
enum class OperandKind {
  kTickers,  // any number
  kNone,
  kTicker,          // exactly one
  kOptionalTicker,  // one or none
  kWords,           // one or more words to look for
};

struct CommandInfo {
  CommandKind kind;
  const char* name;
  const char* summary;  // one line
  // The command's rules, as --help shows them: its lines split by '\n'.
  const char* details;
  std::span<const CommandOption> options;
  unsigned reads;  // the settings it takes (SettingsReader bits)
  OperandKind operands = OperandKind::kTickers;
  // Takes an operand into line; the error, else empty. Null: a ticker of
  // ticker/, typed in UTF-8.
  std::string (*takeOperand)(CommandLine& line, const std::string& word) = nullptr;
  // The rules between the arguments, once all are read (not for --help);
  // the error, else empty.
  std::string (*check)(const CommandLine& line) = nullptr;
};

std::span<const CommandInfo> CommandTable();

// REQUIRES: kind is not kWindow.
const CommandInfo& CommandInfoOf(CommandKind kind);

// "[TICKER...]", "TICKER", "[TICKER]", "WORDS..."; empty when the command takes none.
std::string_view OperandText(OperandKind operands);

// A single ticker stands right after the command word (plot TICKER
// --out FILE), a list of them after the options.
bool OperandsFirst(OperandKind operands);

// "headlines [--day DD.MM.YYYY] [TICKER...]": the command, an item per
// option (bracketed unless required), and its operands.
std::string CommandUsage(const CommandInfo& command);

}  // namespace pw
