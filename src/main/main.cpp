// Pellwick: follows stocks by their ticker symbols.
#include <QApplication>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/settings.h"
#include "main/brantor_app.h"
#include "platform/clock.h"
#include "platform/gui/qt_ctrl_key.h"
#include "platform/gui/qt_file_dialogs.h"
#include "platform/gui/qt_message_boxes.h"
#include "platform/posix_file_system.h"
#include "platform/shell.h"

namespace {

bool HaveDisplay() {
  auto set = [](const char* name) {
    const char* v = std::getenv(name);
    return v && *v;
  };
  return set("DISPLAY") || set("WAYLAND_DISPLAY") || set("QT_QPA_PLATFORM");
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  pw::SettingsParse parsed =
      pw::ParseSettings(args, [](const char* name) { return std::getenv(name); });
  if (parsed.showHelp) {
    std::fputs(pw::SettingsHelpText().c_str(), stdout);
    return 0;
  }
  if (!parsed.error.empty()) {
    std::fprintf(stderr, "pellwick: %s\n\n%s", parsed.error.c_str(),
                 pw::SettingsHelpText().c_str());
    return 2;
  }
  if (!HaveDisplay()) {
    std::fputs(
        "pellwick: no graphical display found (DISPLAY and WAYLAND_DISPLAY are not set).\n"
        "Start it on a desktop, or under a virtual X server:\n"
        "  xvfb-run -a ./run\n",
        stderr);
    return 1;
  }

  std::vector<char*> qtArgs{argv[0]};
  for (std::string& a : parsed.remaining) qtArgs.push_back(a.data());
  int qtArgc = static_cast<int>(qtArgs.size());
  qtArgs.push_back(nullptr);
  QApplication app(qtArgc, qtArgs.data());
  QApplication::setApplicationName(QStringLiteral("Pellwick"));

  pw::PosixFileSystem files;
  pw::DesktopShell shell(files);
  pw::QtMessageBoxes messages;
  pw::QtFileDialogs fileDialogs;
  pw::QtCtrlKey ctrlKey;
  pw::SystemClock clock;
  pw::Services services{shell, messages, fileDialogs, ctrlKey, clock, files};

  pw::CBrantorApp pellwick(services, parsed.settings);
  return pellwick.InitInstance();
}
