// What a command line of "pellwick COMMAND [ARGS]" says, once read
// (cli/command_line.h reads it, with the table of cli/command_table.h):
// the command, its settings, options and tickers. A plain value.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "app/settings.h"
#include "cli/history_options.h"
#include "records/record_writer.h"

namespace pw {

enum class CommandKind { kWindow, kGet, kQuotes, kHeadlines, kCheck, kAlerts, kHistory, kPlot,
                         kNewsGet, kNewsSearch };

// The usage error status: an unknown command or option, a bad value, a
// mistake in the sources file.
inline constexpr int kUsageErrorStatus = 2;
// check: a stored answer does not read as its entry says.
inline constexpr int kCheckFaultStatus = 3;
// pellwick alerts: a rule fired (and nothing failed).
inline constexpr int kAlertsFiredStatus = 4;

struct CommandLine {
  CommandKind command = CommandKind::kWindow;
  Settings settings;
  bool help = false;     // the command's help (all of it for the window)
  bool version = false;  // --version, wherever it stands
  bool csv = false;      // quotes --csv
  // --format: records for scripts in place of the classic text.
  std::optional<RecordFormat> format;
  // headlines --day, news search --day: the date key; empty for every day.
  std::string dayKey;
  // headlines --new: only those no earlier --new run printed.
  bool newOnly = false;
  bool urls = false;  // headlines --urls
  // news search: the words, as given, and --ticker.
  std::vector<std::string> words;
  std::string ticker;
  // As given; empty for every ticker of "t_list.txt".
  std::vector<std::string> tickers;
  // history and plot: the days, files and image.
  HistoryArgs history;
  // The window's: what is left for the toolkit (its own "-name" options).
  std::vector<std::string> toolkitArgs;
  // One line for standard error, without the program's name; empty when
  // the line is good.
  std::string error;
};

}  // namespace pw
