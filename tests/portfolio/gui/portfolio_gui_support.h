// Helpers of the portfolio dialog tests: the tab order of a shown dialog,
// key presses, and portfolios saved through the file side.
#pragma once

#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/file_system.h"
#include "portfolio/portfolio_session.h"

namespace pw::test {

// Shows dialog as the active window and returns the object names of the
// widget with the focus first, then after each of count Tab presses.
inline std::vector<std::string> TabWalk(QDialog& dialog, int count) {
  dialog.show();
  QApplication::setActiveWindow(&dialog);
  std::vector<std::string> names;
  for (int i = 0;; ++i) {
    QWidget* focus = QApplication::focusWidget();
    names.push_back(focus ? focus->objectName().toStdString() : std::string("(none)"));
    if (i == count || !focus) break;
    QTest::keyClick(focus, Qt::Key_Tab);
  }
  return names;
}

// While it lives, runs handle once on every modal dialog that opens,
// nested ones included (polled from the event loop). handle runs from an
// event of its own, so it may open further modal dialogs.
class ModalWatch {
 public:
  explicit ModalWatch(std::function<void(QDialog*)> handle) : handle_(std::move(handle)) {
    timer_.setInterval(5);
    QObject::connect(&timer_, &QTimer::timeout, [this] {
      auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
      if (!dialog || !dialog->isVisible()) return;
      for (const QPointer<QDialog>& seen : seen_)
        if (seen == dialog) return;
      seen_.push_back(dialog);
      QTimer::singleShot(0, dialog, [this, dialog] { handle_(dialog); });
    });
    timer_.start();
  }
  ModalWatch(const ModalWatch&) = delete;
  ModalWatch& operator=(const ModalWatch&) = delete;

 private:
  std::function<void(QDialog*)> handle_;
  std::vector<QPointer<QDialog>> seen_;
  QTimer timer_;
};

// Presses key on the widget with the focus, as the keyboard would.
inline void PressKey(Qt::Key key) {
  QWidget* focus = QApplication::focusWidget();
  if (focus) QTest::keyClick(focus, key);
}

// A portfolio file with these contents, saved as the manager's OK saves.
inline void SavePortfolio(FileSystem& files, const std::string& workDir, const std::string& path,
                          const std::string& password, const std::string& personalData,
                          const std::vector<std::string>& rows) {
  PortfolioSession session(files);
  PortfolioOpening o = session.open(workDir, path, password, {});
  if (!o.status.ok()) throw std::runtime_error(o.status.message());
  Status s = session.save(personalData, rows);
  if (!s.ok()) throw std::runtime_error(s.message());
}

}  // namespace pw::test
