#include "main/brantor_app.h"

#include <QApplication>
#include <utility>

#include "app/gui/main_window.h"
#include "app/gui/shell_failure.h"
#include "app/messages.h"
#include "main/commands.h"
#include "main/help_key.h"
#include "main/window_caption.h"
#include "platform/file_system.h"
#include "platform/shell.h"
#include "sources/sources_file.h"

namespace pw {

CBrantorApp::CBrantorApp(Services& services, Settings settings)
    : services_(services), settings_(std::move(settings)) {}

CBrantorApp::~CBrantorApp() {
  if (helpKey_ && QCoreApplication::instance())
    QCoreApplication::instance()->removeEventFilter(helpKey_.get());
  commands_.reset();
  window_.reset();
}

CBrantorDlg& CBrantorApp::createMainWindow() {
  window_ = std::make_unique<CBrantorDlg>(state_, services_, settings_);
  GiveOwnCaption(*window_);
  commands_ = std::make_unique<Commands>(*window_);
  helpKey_ = std::make_unique<HelpKeyFilter>([this] { OnHelp(); });
  QCoreApplication::instance()->installEventFilter(helpKey_.get());
  started_ = window_->InitWorkspace();
  // A mistake in the sources file is named at once, not only at the first
  // command that reads it.
  if (started_) {
    const SourcesLoad sources =
        LoadSources(services_.files, settings_, window_->workspace().workDir);
    if (!sources.status.ok())
      services_.messages.stop(sources.status.message() +
                              "\nNothing is read or fetched by it until it is mended.");
  }
  return *window_;
}

int CBrantorApp::InitInstance() {
  if (!window_) createMainWindow();
  if (!started_) return 1;
  window_->exec();
  return 0;
}

void CBrantorApp::OnHelp() {
  // Looked up where the process is now: a file dialog may have moved it.
  // A folder that cannot be read (deleted meanwhile) names no page.
  std::string folder;
  std::string page;
  if (services_.files.currentDirectory(folder).ok()) page = folder + kPathSeparator + kHelpPageName;
  // A working folder of the user's own holds no copy of the page.
  if ((page.empty() || services_.files.kindOf(page) == FileKind::kMissing) &&
      !installedHelpPage_.empty() && services_.files.kindOf(installedHelpPage_) == FileKind::kFile)
    page = installedHelpPage_;
  if (page.empty()) {
    ShowShellError({kShellFileNotFound});
    return;
  }
  // The application object outlives the event loop that tells the outcome.
  services_.shell.open(page, [this](const ShellResult& result) {
    if (result.failed()) ShowShellError(result);
  });
}

void CBrantorApp::ShowShellError(const ShellResult& result) {
  services_.messages.stop(ShellFailureText(result));
}

}  // namespace pw
