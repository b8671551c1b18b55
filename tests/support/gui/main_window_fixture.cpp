/*
 * Runs the application's main window in a temporary working directory and gives tests the means to
 * work its dialogs and controls. The harness changes the directory when it is made, start() then
 * joins the doubles into Services and builds the window, and the destructor undoes both. Dialog
 * helpers have to be called before the dialog opens, since they only set a timer that fires inside
 * the dialog's own event loop.
 */
#include "support/gui/main_window_fixture.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <QApplication>
#include <QCheckBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMetaObject>
#include <QProgressBar>
#include <QTimer>
#include <stdexcept>

#include "app/gui/status_bar.h"
#include "platform/gui/list_lines.h"

namespace pw::test {

MainWindowHarness::MainWindowHarness() {
  fakes.files.currentDirectory(oldDir_);
  if (::chdir(dir.path().c_str()) != 0) throw std::runtime_error("chdir failed");
}

MainWindowHarness::~MainWindowHarness() {
  // Members would go in reverse order, services_ before app, though app was built on *services_;
  // so the application is ended by hand, while the temporary folder is still current.
  app.reset();
  if (::chdir(oldDir_.c_str()) != 0) {
    // Nothing sensible to do in a destructor; the next test sets its own.
  }
}

CBrantorDlg& MainWindowHarness::start() {
  // Put together here and not in the constructor, so that a shell or ctrlKey the test has set in
  // between is taken up.
  services_ = std::make_unique<Services>(
      Services{shell ? *shell : fakes.shell, fakes.messages, fakes.fileDialogs,
               ctrlKey ? *ctrlKey : fakes.ctrlKey, fakes.clock, fakes.files, fakes.notifier});
  app = std::make_unique<CBrantorApp>(*services_, settings);
  return app->createMainWindow();
}

void WhenDialogOpens(std::function<void(QDialog*)> handle) {
  auto* timer = new QTimer(qApp);
  timer->setInterval(5);
  QObject::connect(timer, &QTimer::timeout, timer, [timer, handle] {
    auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    if (!dialog || !dialog->isVisible()) return;
    // Stopped before handle runs, since handle may enter an event loop in which the timer would
    // fire again. Deletion is deferred because this lambda belongs to the timer's connection.
    timer->stop();
    timer->deleteLater();
    handle(dialog);
  });
  timer->start();
}

void PickInNextFileDialog(const std::string& path) {
  WhenDialogOpens([path](QDialog* dialog) {
    auto* files = qobject_cast<QFileDialog*>(dialog);
    // A failed ASSERT leaves only this lambda; the dialog stays open.
    ASSERT_NE(files, nullptr);
    // The name field, not selectFile(), which leaves a field that has the
    // focus as it is.
    auto* name = files->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    ASSERT_NE(name, nullptr);
    name->setText(QString::fromUtf8(path.data(), static_cast<qsizetype>(path.size())));
    // accept() is protected; it is the slot of the dialog's own button.
    QMetaObject::invokeMethod(files, "accept");
  });
}

namespace {

// A missing control is recorded as a test failure with its name, and the caller still gets null.
template <typename Control>
Control* Find(const CBrantorDlg& w, const char* name) {
  auto* control = w.findChild<Control*>(QString::fromLatin1(name));
  EXPECT_NE(control, nullptr) << name;
  return control;
}

}  // namespace

QCheckBox* CompleteListBox(const CBrantorDlg& w) {
  return Find<QCheckBox>(w, "check1004");
}

QProgressBar* ProgressBar(const CBrantorDlg& w) {
  return Find<QProgressBar>(w, "progress1012");
}

StatusBar* StatusBarOf(const CBrantorDlg& w) {
  return Find<StatusBar>(w, "status106");
}

QMenu* SystemMenu(const CBrantorDlg& w) {
  return Find<QMenu>(w, "systemMenu");
}

std::vector<std::string> Lines(const QListWidget* list) {
  return AllLines(list);
}

// Replaces the selection. Each row has to exist, because item() gives null for one out of range.
void SelectRows(QListWidget* list, const std::vector<int>& rows) {
  list->clearSelection();
  for (int r : rows) list->item(r)->setSelected(true);
}

}  // namespace pw::test
