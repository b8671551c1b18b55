// pellwick-window: Pellwick's window. The pellwick program starts it in its
// own place when no command is given, with the same arguments.
#include <QApplication>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/settings.h"
#include "app/workspace.h"
#include "history/gui/png_chart.h"
#include "history/png_chart_request.h"
#include "main/brantor_app.h"
#include "platform/clock.h"
#include "platform/dbus_notifier.h"
#include "platform/gui/classic_style.h"
#include "platform/gui/event_loop_delivery.h"
#include "platform/gui/first_paint_report.h"
#include "platform/gui/qt_ctrl_key.h"
#include "platform/gui/qt_file_dialogs.h"
#include "platform/gui/qt_message_boxes.h"
#include "platform/posix_file_system.h"
#include "platform/process.h"
#include "platform/shell.h"

namespace {

bool HaveDisplay() {
  auto set = [](const char* name) {
    const char* v = std::getenv(name);
    return v && *v;
  };
  return set("DISPLAY") || set("WAYLAND_DISPLAY") || set("QT_QPA_PLATFORM");
}

// The help page of an installation (PW_HELP_FROM_WINDOW, relative to this
// program's folder); empty when there is none, as in the build tree.
std::string InstalledHelpPage(pw::FileSystem& files) {
  const std::string dir = pw::ProgramDirectory();
  if (dir.empty()) return {};
  const std::string page = dir + "/" PW_HELP_FROM_WINDOW "/" + pw::kHelpPageName;
  return files.kindOf(page) == pw::FileKind::kFile ? page : std::string();
}

// Without a display the window cannot start; a working folder that could
// not be entered has been named already.
int NoDisplay(const pw::Status& entered) {
  if (!entered.ok()) return 2;
  std::fputs(
      "pellwick: no graphical display found (DISPLAY and WAYLAND_DISPLAY are not set).\n"
      "Start it on a desktop, or under a virtual X server:\n"
      "  xvfb-run -a ./run\n"
      "The commands get, quotes and headlines need no display (pellwick --help).\n",
      stderr);
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  // pellwick plot's PNG images, drawn without a window.
  if (argc > 1 && std::string(argv[1]) == pw::kPngChartOption)
    return pw::RunPngChart(std::vector<std::string>(argv + 2, argv + argc));
  std::vector<std::string> args(argv + 1, argv + argc);
  pw::SettingsParse parsed =
      pw::ParseSettings(args, [](const char* name) { return std::getenv(name); });
  if (!parsed.error.empty()) {
    std::fprintf(stderr, "pellwick: %s (pellwick --help lists the options)\n",
                 parsed.error.c_str());
    return 2;
  }
  // The working folder is entered before anything else, so that it is the
  // current directory the window takes as its WorkDir.
  pw::PosixFileSystem files;
  const pw::Status entered = pw::EnterWorkDir(files, parsed.settings);
  if (!entered.ok()) std::fprintf(stderr, "pellwick: %s\n", entered.message().c_str());
  if (!HaveDisplay()) return NoDisplay(entered);

  std::vector<char*> qtArgs{argv[0]};
  for (std::string& a : parsed.remaining) qtArgs.push_back(a.data());
  int qtArgc = static_cast<int>(qtArgs.size());
  qtArgs.push_back(nullptr);
  const bool styleNamed = pw::StyleNamedByUser(parsed.remaining);
  QApplication app(qtArgc, qtArgs.data());
  pw::ReportFirstPaint();
  if (!styleNamed) pw::UseClassicStyle();
  QApplication::setApplicationName(QStringLiteral("Pellwick"));

  pw::QtMessageBoxes messages;
  // Started from the desktop's menu, a message box is the only place the
  // user would see it.
  if (!entered.ok()) {
    messages.stop("Pellwick cannot start: " + entered.message() + ".");
    return 2;
  }

  pw::DesktopShell shell(files, pw::EventLoopDelivery());
  pw::QtFileDialogs fileDialogs;
  pw::QtCtrlKey ctrlKey;
  pw::SystemClock clock;
  pw::DbusNotifier notifier([](const char* name) { return std::getenv(name); });
  pw::Services services{shell, messages, fileDialogs, ctrlKey, clock, files, notifier};

  pw::CBrantorApp pellwick(services, parsed.settings);
  pellwick.setInstalledHelpPage(InstalledHelpPage(files));
  return pellwick.InitInstance();
}
