// What every command without a window works with: its command line, the
// workspace, standard output and standard error, the clock, and the
// desktop's notifications.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "app/workspace.h"
#include "cli/command_line.h"
#include "platform/clock.h"
#include "platform/console.h"
#include "platform/file_system.h"
#include "platform/notifier.h"
#include "platform/status.h"
#include "sources/source_set.h"

namespace pw {

// REQUIRES: everything referred to outlives the context. One thread.
struct CommandContext {
  const CommandLine& line;
  Workspace workspace;
  OutputStream& out;
  OutputStream& err;
  bool errIsTerminal;
  Clock& clock;
  FileSystem& files;
  Notifier& notifier;
  // The entries of the sources file; the classic set without one.
  SourceSet sources;
  // The current folder when the command started, before it entered the
  // working folder: where the relative file names it was given lie. Empty
  // when it could not be read.
  std::string startDir = {};
  // Replaces the process with the window program, given its arguments
  // (without the program's name); returns the exit status when it cannot.
  std::function<int(const std::vector<std::string>&)> startWindow = {};

  // "pellwick <command>: " + text + "\n" on standard error.
  void report(std::string_view text) const;
  // That ticker, given on the command line, has no stored page.
  void reportNoPage(const std::string& ticker) const;
  // The tickers the command works on: those given, or the lines of
  // "t_list.txt" in Tickerlist order. A list that cannot be read is
  // reported; false then.
  bool chosenTickers(std::vector<std::string>& tickers) const;
  // name as given on the command line, made absolute from startDir; empty
  // (after reporting why) when it is relative and startDir is not known.
  std::string givenPath(const std::string& name) const;
  // Flushes standard output: 0, or 1 after reporting why the output could
  // not be written (nothing is said when its reader has gone).
  int finishOutput(int status) const;
};

}  // namespace pw
