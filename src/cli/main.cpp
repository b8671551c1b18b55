// pellwick: the commands without a window, and the way into the window.
// This program links no toolkit, so that a command starts at once; the
// window is a program of its own, started in this process's place.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/version.h"
#include "cli/command_line.h"
#include "cli/run_command.h"
#include "platform/posix_file_system.h"
#include "platform/process.h"

namespace {

// Where the window program lies: beside this one in the build tree, in
// the library folder of the installation (PW_WINDOW_FROM_BIN, relative to
// the program folder).
std::vector<std::string> WindowProgramPlaces() {
  const std::string dir = pw::ProgramDirectory();
  if (dir.empty()) return {};
  return {dir + "/pellwick-window", dir + "/" PW_WINDOW_FROM_BIN "/pellwick-window"};
}

int StartWindow(const std::vector<std::string>& args) {
  pw::PosixFileSystem files;
  for (const std::string& path : WindowProgramPlaces()) {
    if (files.kindOf(path) != pw::FileKind::kFile) continue;
    std::vector<std::string> argv{path};
    argv.insert(argv.end(), args.begin(), args.end());
    pw::Status s = pw::ExecProgram(path, argv);
    std::fprintf(stderr, "pellwick: %s\n", s.message().c_str());
    return 1;
  }
  std::fputs("pellwick: the window program pellwick-window is not installed beside pellwick\n",
             stderr);
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  pw::SystemClock clock;
  const pw::CommandLine line = pw::ParseCommandLine(
      args, [](const char* name) { return std::getenv(name); }, clock.now());
  if (!line.error.empty()) {
    const std::string who = line.command == pw::CommandKind::kWindow
                                ? "pellwick"
                                : std::string("pellwick ") + pw::CommandName(line.command);
    std::fprintf(stderr, "%s: %s\n", who.c_str(), line.error.c_str());
    return pw::kUsageErrorStatus;
  }
  if (line.version) {
    std::printf("pellwick %s\n", pw::kProgramVersion);
    return std::fflush(stdout) == 0 ? 0 : 1;
  }
  if (line.help) {
    std::fputs(pw::CommandHelpText(line.command).c_str(), stdout);
    return std::fflush(stdout) == 0 ? 0 : 1;
  }
  if (line.command == pw::CommandKind::kWindow) return StartWindow(args);
  return pw::RunCommand(line, StartWindow);
}
