// A main window on a fresh working directory with doubles for everything
// that would reach a person or the desktop.
#pragma once

#include <QDialog>
#include <functional>
#include <memory>
#include <string>

#include "app/gui/main_window.h"
#include "main/brantor_app.h"
#include "support/fake_services.h"
#include "support/temp_dir.h"

namespace pw::test {

class MainWindowHarness {
 public:
  // Makes the temporary folder the current directory; seed() may write
  // files there before start() builds and initialises the window.
  MainWindowHarness();
  ~MainWindowHarness();

  void seed(const std::string& name, const std::string& bytes) { WriteFile(dir.file(name), bytes); }
  CBrantorDlg& start();

  CBrantorDlg& window() { return *app->mainWindow(); }
  AppState& state() { return app->state(); }

  ScopedTempDir dir;
  FakeServices fakes;
  // When set before start(), the window asks this Ctrl key instead of
  // fakes.ctrlKey.
  CtrlKey* ctrlKey = nullptr;
  // When set before start(), the window hands its requests to this shell
  // (a real DesktopShell, say) instead of fakes.shell.
  Shell* shell = nullptr;
  Settings settings;
  std::unique_ptr<CBrantorApp> app;

 private:
  std::string oldDir_;
  std::unique_ptr<Services> services_;
};

// Runs handle on the next modal dialog that opens (polled from the event
// loop), e.g. to fill its fields and press OK. Returns at once.
void WhenDialogOpens(std::function<void(QDialog*)> handle);

// Picks path (UTF-8) in the next Qt file dialog that opens, typed into
// its name field as a user would, and accepts it.
void PickInNextFileDialog(const std::string& path);

// The controls of the main window that the commands do not reach, found
// by their object names.
QCheckBox* CompleteListBox(const CBrantorDlg& w);
QProgressBar* ProgressBar(const CBrantorDlg& w);
StatusBar* StatusBarOf(const CBrantorDlg& w);
QMenu* SystemMenu(const CBrantorDlg& w);

// Lines of a list widget as bytes.
std::vector<std::string> Lines(const QListWidget* list);
void SelectRows(QListWidget* list, const std::vector<int>& rows);

}  // namespace pw::test
