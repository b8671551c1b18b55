// The functions of the command table that take the arguments of
// "pellwick history" and "pellwick plot" (cli/history_options.h) into a
// command line.
#pragma once

#include <string>

#include "cli/history_options.h"
#include "platform/clock.h"

namespace pw {

struct CommandLine;

// Each takes one value into line.history; the error, else empty.
std::string TakeHistoryFrom(CommandLine& line, const std::string& day, const LocalDateTime&);
std::string TakeHistoryTo(CommandLine& line, const std::string& day, const LocalDateTime&);
// One of the files of --import.
std::string TakeImportFile(CommandLine& line, const std::string& file, const LocalDateTime&);
std::string TakePlotOut(CommandLine& line, const std::string& file, const LocalDateTime&);
std::string TakePlotSize(CommandLine& line, const std::string& size, const LocalDateTime&);

// A ticker of history/, typed in UTF-8 (TypedTicker); its trailing
// blanks are no part of it, as get takes it.
std::string TakeHistoryTicker(CommandLine& line, const std::string& word);

// The rules between the arguments, once all are read.
std::string CheckHistoryArgs(const CommandLine& line);

}  // namespace pw
