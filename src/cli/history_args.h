// The arguments of "pellwick history" and "pellwick plot": the days, the
// files to import, the image and its size.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "history/calendar_date.h"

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

// args[first...] of the history or plot command into line (its tickers,
// its history arguments, or its error).
void ParseHistoryArgs(const std::vector<std::string>& args, std::size_t first, CommandLine& line);

}  // namespace pw
