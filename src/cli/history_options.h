// The arguments of "pellwick history" and "pellwick plot": the days, the
// files to import, the image and its size (taken by cli/history_args.h).
// A plain value.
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

}  // namespace pw
