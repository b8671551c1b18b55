#include "cli/run_command.h"

#include <cstdlib>

#include "cli/alerts_command.h"
#include "cli/command_context.h"
#include "cli/check_command.h"
#include "cli/get_command.h"
#include "cli/headlines_command.h"
#include "cli/history_command.h"
#include "cli/news_commands.h"
#include "cli/plot_command.h"
#include "cli/quotes_command.h"
#include "platform/dbus_notifier.h"
#include "platform/posix_file_system.h"
#include "sources/sources_file.h"

namespace pw {

namespace {

int RunChosenCommand(const CommandContext& context) {
  switch (context.line.command) {
    case CommandKind::kGet: return RunGetCommand(context);
    case CommandKind::kQuotes: return RunQuotesCommand(context);
    case CommandKind::kHeadlines: return RunHeadlinesCommand(context);
    case CommandKind::kCheck: return RunCheckCommand(context);
    case CommandKind::kAlerts: return RunAlertsCommand(context);
    case CommandKind::kHistory: return RunHistoryCommand(context);
    case CommandKind::kPlot: return RunPlotCommand(context);
    case CommandKind::kNewsGet: return RunNewsGetCommand(context);
    case CommandKind::kNewsSearch: return RunNewsSearchCommand(context);
    case CommandKind::kWindow: break;
  }
  return kUsageErrorStatus;
}

}  // namespace

int RunCommand(const CommandLine& line,
               std::function<int(const std::vector<std::string>&)> startWindow) {
  OutputStream out(kStandardOutput);
  OutputStream err(kStandardError, 0);
  SystemClock clock;
  PosixFileSystem files;
  // Loads nothing until a notification is sent.
  DbusNotifier notifier([](const char* name) { return std::getenv(name); });
  Workspace none;
  CommandContext context{line, none, out, err, IsTerminal(kStandardError), clock, files, notifier, {}};
  context.startWindow = std::move(startWindow);
  // Unreadable (deleted since, say), it only matters to a relative name.
  if (!files.currentDirectory(context.startDir).ok()) context.startDir.clear();

  // A working folder that cannot be used is a wrong value on the command
  // line, like an unknown option.
  if (Status s = EnterWorkDir(files, line.settings); !s.ok()) {
    context.report(s.message());
    return kUsageErrorStatus;
  }
  std::string workDir;
  if (Status s = files.currentDirectory(workDir); !s.ok()) {
    context.report("the current folder cannot be read (" + s.message() + ")");
    return kUsageErrorStatus;
  }
  context.workspace = MakeWorkspace(workDir);
  // As the window's start does: a copy killed in a job (a cron job's get,
  // say) leaves nothing behind for long, whichever kind of copy comes next.
  RemoveWorkspaceLeftovers(files, context.workspace);
  // A mistake in the sources file is one in what the command was told to
  // do: nothing is read or fetched by a file that is wrong.
  SourcesLoad sources = LoadSources(files, line.settings, workDir);
  if (!sources.status.ok()) {
    context.report(sources.status.message());
    return kUsageErrorStatus;
  }
  context.sources = std::move(sources.sources);

  return RunChosenCommand(context);
}

}  // namespace pw
