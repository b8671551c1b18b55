// CBrantorApp: the application object. It owns the shared state, builds
// the main window with its commands (src/main/commands.h) and runs it
// until Exit; the platform services are the caller's.
#pragma once

#include <memory>
#include <string>
#include <utility>

#include "app/app_state.h"
#include "app/settings.h"
#include "platform/services.h"
#include "platform/shell.h"

namespace pw {

inline constexpr char kHelpPageName[] = "pellwick.html";

class CBrantorDlg;
class HelpKeyFilter;
class Commands;

class CBrantorApp {
 public:
  // services must outlive the application object.
  CBrantorApp(Services& services, Settings settings);
  ~CBrantorApp();

  // Builds and initialises the main window (without showing it).
  CBrantorDlg& createMainWindow();
  // False when the workspace refused to start (see InitWorkspace).
  bool started() const { return started_; }
  // Shows the main window modally; returns when it has closed: 0, or 1
  // when the workspace refused to start.
  int InitInstance();

  // The help command: opens "pellwick.html" from the current directory,
  // or, when there is none, the installed help page.
  void OnHelp();
  // The help page installed with the program; empty for none.
  void setInstalledHelpPage(std::string path) { installedHelpPage_ = std::move(path); }
  void ShowShellError(const ShellResult& result);

  AppState& state() { return state_; }
  CBrantorDlg* mainWindow() { return window_.get(); }

 private:
  Services& services_;
  Settings settings_;
  AppState state_;
  std::unique_ptr<CBrantorDlg> window_;
  std::unique_ptr<Commands> commands_;
  std::unique_ptr<HelpKeyFilter> helpKey_;
  bool started_ = false;
  std::string installedHelpPage_;
};

}  // namespace pw
