#include "platform/gui/qt_message_boxes.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>

namespace pw {
namespace {

// Runs handle on the message box once it shows.
void WhenBoxOpens(std::function<void(QMessageBox*)> handle) {
  auto* timer = new QTimer(qApp);
  timer->setInterval(5);
  QObject::connect(timer, &QTimer::timeout, timer, [timer, handle] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (!box || !box->isVisible()) return;
    timer->stop();
    timer->deleteLater();
    handle(box);
  });
  timer->start();
}

// Every question asks before something is destroyed, so Return must not
// be the answer that destroys it.
TEST(QtMessageBoxes, QuestionDefaultsToCancel) {
  QtMessageBoxes boxes;
  bool sawCancelDefault = false;
  WhenBoxOpens([&](QMessageBox* box) {
    QAbstractButton* cancel = box->button(QMessageBox::Cancel);
    sawCancelDefault = cancel != nullptr && box->defaultButton() == cancel;
    QTest::keyClick(box, Qt::Key_Return);
  });
  EXPECT_FALSE(boxes.question("Do you really want to delete ?"));
  EXPECT_TRUE(sawCancelDefault);

  WhenBoxOpens([](QMessageBox* box) { box->button(QMessageBox::Ok)->click(); });
  EXPECT_TRUE(boxes.question("Do you really want to delete ?"));
}

}  // namespace
}  // namespace pw
