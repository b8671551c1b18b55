// The arguments of "pellwick history" and "pellwick plot": the days, the
// files to import, the image and its size, and the functions of the
// command table that take them.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "history/calendar_date.h"
#include "platform/clock.h"

namespace pw {

struct HistoryArgs {
  std::optional<CalendarDate> from;  // --from
  std::optional<CalendarDate> to;    // --to
  // history --import: the quotes tables, as given.
  std::vector<std::string> importFiles;
  // plot --out: the image, as given; png when it ends in .png.
  std::string out;
  bool png = false;
  int width = 0;  // plot --size; the default size when 0
  int height = 0;
};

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
