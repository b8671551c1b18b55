/*
 * Drives a real CaptionBar inside a shown frameless window and checks what comes out: pixels,
 * picture build counts, signals and the window's position. Input arrives as QTest clicks and keys
 * at positions in the bar, or through send(), which sets the screen position separately, as moving
 * and dragging need. Each test builds its own window, so no press, grab or cached picture carries
 * over from another test.
 */
#include "ui/gui/caption_bar.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QContextMenuEvent>
#include <QCursor>
#include <QMouseEvent>
#include <QPainter>
#include <QSignalSpy>
#include <QTest>

namespace pw {
namespace {

// A frameless top-level window 600 pixels wide with its caption.
struct CaptionWindow {
  CaptionWindow() {
    window.setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    window.setWindowTitle(QStringLiteral("Pellwick"));
    window.resize(600, 400);
    bar = new CaptionBar(&window);
    window.show();
    QApplication::processEvents();
  }
  QImage grab() { return bar->grab().toImage(); }
  // The two positions are independent, so a test can state where the pointer is on the screen
  // while the window moves under it.
  void send(QEvent::Type type, QPoint local, QPoint global) {
    // Qt's convention: a move names no button of its own but reports the left one as held, and a
    // release reports nothing held any more.
    const Qt::MouseButtons held =
        type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, local, global,
                      type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, held,
                      Qt::NoModifier);
    QApplication::sendEvent(bar, &event);
  }

  QWidget window;
  CaptionBar* bar;
};

TEST(CaptionBar, SitsAtTheCaptionRectangleOfItsWindow) {
  CaptionWindow w;
  EXPECT_EQ(w.bar->geometry(), QRect(3, 3, 594, 18));
  w.window.resize(700, 400);
  // Read straight after the resize, with no events processed between, so the bar has to follow at
  // once: 700 - 2 · 3 = 694.
  EXPECT_EQ(w.bar->geometry(), QRect(3, 3, 694, 18));
  EXPECT_EQ(w.grab().pixelColor(0, 0), QColor(Qt::black));
  EXPECT_EQ(w.grab().pixelColor(693, 0), QColor(0, 0, 128));
}

TEST(CaptionBar, PicturesBuiltOncePerStateAndBothRebuiltAfterAWidthChange) {
  CaptionWindow w;
  for (int i = 0; i < 4; ++i) {
    w.bar->setActive(false);
    EXPECT_EQ(w.grab().pixelColor(0, 0), QColor(128, 128, 128));
    w.bar->setActive(true);
    EXPECT_EQ(w.grab().pixelColor(0, 0), QColor(Qt::black));
  }
  // Eight grabs alternate between the two states, yet only one active and one inactive picture may
  // have been built, the paint on showing included.
  EXPECT_EQ(w.bar->pictures().buildCount(), 2);

  w.window.move(w.window.pos() + QPoint(30, 10));
  w.grab();
  EXPECT_EQ(w.bar->pictures().buildCount(), 2);

  // A new width makes both pictures stale. Each state is grabbed again, which takes the count from
  // 2 to 4; the move before it had to leave the count alone.
  w.window.resize(500, 400);
  w.grab();
  w.bar->setActive(false);
  w.grab();
  w.bar->setActive(true);
  w.grab();
  EXPECT_EQ(w.bar->pictures().buildCount(), 4);
  EXPECT_EQ(w.grab().size(), QSize(494, 18));
}

TEST(CaptionBar, NothingPaintedWhileMinimized) {
  CaptionWindow w;
  const int built = w.bar->pictures().buildCount();
  w.window.showMinimized();
  ASSERT_TRUE(w.window.isMinimized());
  QImage target(594, 18, QImage::Format_RGB32);
  target.fill(Qt::magenta);
  // QImage shares its data until one copy is written to, so painting on the target would detach it
  // and leave this copy magenta.
  const QImage untouched = target;
  {
    // PaintCaption is called directly, so the check does not depend on whether a minimized window
    // receives paint events. The block ends the painter before the image is compared.
    QPainter p(&target);
    w.bar->PaintCaption(p, true);
  }
  EXPECT_EQ(target, untouched);
  EXPECT_EQ(w.bar->pictures().buildCount(), built);

  // The same call paints once the window is back, which shows that being minimized was what held
  // it off.
  w.window.showNormal();
  {
    QPainter p(&target);
    w.bar->PaintCaption(p, true);
  }
  EXPECT_EQ(target.pixelColor(0, 0), QColor(Qt::black));
}

TEST(CaptionBar, ButtonsReportCloseAndMinimizeOnReleaseOverThem) {
  const QPoint close(583, 8), maximize(565, 8), minimize(549, 8), title(300, 9);
  // A signal needs press and release on the same button. Maximize is pressed too and must raise
  // neither signal.
  struct Case {
    QPoint press, release;
    int closes, minimizes;
  } cases[] = {
      {close, close, 1, 0},       {minimize, minimize, 0, 1},
      {maximize, maximize, 0, 0}, {close, title, 0, 0},  // slid off: nothing, as with any button
      {minimize, close, 0, 0},    {title, close, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.press.x()) + " to " + std::to_string(c.release.x()));
    // A fresh window for each case starts both counts at zero.
    CaptionWindow w;
    QSignalSpy closes(w.bar, &CaptionBar::closeRequested);
    QSignalSpy minimizes(w.bar, &CaptionBar::minimizeRequested);
    QTest::mousePress(w.bar, Qt::LeftButton, {}, c.press);
    QTest::mouseMove(w.bar, c.release);
    QTest::mouseRelease(w.bar, Qt::LeftButton, {}, c.release);
    EXPECT_EQ(closes.count(), c.closes);
    EXPECT_EQ(minimizes.count(), c.minimizes);
  }
}

TEST(CaptionBar, HeldButtonLooksPushedWhileThePointerIsOverIt) {
  CaptionWindow w;
  // (576, 2) is the close button's top left corner: white while raised, black while pushed.
  EXPECT_EQ(w.grab().pixelColor(576, 2), QColor(Qt::white));
  w.send(QEvent::MouseButtonPress, QPoint(583, 8), w.bar->mapToGlobal(QPoint(583, 8)));
  EXPECT_EQ(w.grab().pixelColor(576, 2), QColor(Qt::black));
  // Sliding off raises the button without ending the press, so coming back pushes it in again with
  // no second press.
  w.send(QEvent::MouseMove, QPoint(300, 8), w.bar->mapToGlobal(QPoint(300, 8)));
  EXPECT_EQ(w.grab().pixelColor(576, 2), QColor(Qt::white));
  w.send(QEvent::MouseMove, QPoint(584, 9), w.bar->mapToGlobal(QPoint(584, 9)));
  EXPECT_EQ(w.grab().pixelColor(576, 2), QColor(Qt::black));
  w.send(QEvent::MouseButtonRelease, QPoint(584, 9), w.bar->mapToGlobal(QPoint(584, 9)));
  EXPECT_EQ(w.grab().pixelColor(576, 2), QColor(Qt::white));
}

TEST(CaptionBar, RightClickAndIconAskForTheWindowMenu) {
  CaptionWindow w;
  QSignalSpy menu(w.bar, &CaptionBar::windowMenuRequested);
  // The screen position is deliberately unrelated to the local one: the signal must hand on the
  // event's own. The icon's menu opens at the caption's bottom left corner instead, at (0, 18) in
  // the bar.
  QContextMenuEvent right(QContextMenuEvent::Mouse, QPoint(300, 9), QPoint(420, 250));
  QApplication::sendEvent(w.bar, &right);
  QTest::mouseClick(w.bar, Qt::LeftButton, {}, QPoint(9, 9));
  ASSERT_EQ(menu.count(), 2);
  EXPECT_EQ(menu[0][0].toPoint(), QPoint(420, 250));
  EXPECT_EQ(menu[1][0].toPoint(), w.bar->mapToGlobal(QPoint(0, 18)));
}

TEST(CaptionBar, ASecondClickOnTheIconSoonAfterTheFirstAsksToClose) {
  CaptionWindow w;
  QSignalSpy menu(w.bar, &CaptionBar::windowMenuRequested);
  QSignalSpy closes(w.bar, &CaptionBar::closeRequested);
  const QPoint icon(9, 9);
  // Waits past the double click interval, so that the clicks before and after cannot pair up.
  auto apart = [] { QTest::qWait(QApplication::doubleClickInterval() + 50); };
  // The second press as the menu hands it on, or as Qt's double click, or
  // both: the gesture closes once.
  QTest::mouseClick(w.bar, Qt::LeftButton, {}, icon);
  QTest::mouseClick(w.bar, Qt::LeftButton, {}, icon);
  apart();
  QTest::mouseClick(w.bar, Qt::LeftButton, {}, icon);
  QTest::mouseDClick(w.bar, Qt::LeftButton, {}, icon);
  QTest::mouseRelease(w.bar, Qt::LeftButton, {}, icon);
  apart();
  QTest::mouseClick(w.bar, Qt::LeftButton, {}, icon);
  QTest::mouseClick(w.bar, Qt::LeftButton, {}, icon);
  QTest::mouseDClick(w.bar, Qt::LeftButton, {}, icon);
  QTest::mouseRelease(w.bar, Qt::LeftButton, {}, icon);
  // Three groups, each with one menu request from its first click and one close from the second.
  // The extra double click in the third group adds neither.
  EXPECT_EQ(menu.count(), 3);
  EXPECT_EQ(closes.count(), 3);
  // Clicks further apart are two clicks, and so are one on the icon and one
  // on the title between.
  apart();
  QTest::mouseClick(w.bar, Qt::LeftButton, {}, icon);
  apart();
  QTest::mouseClick(w.bar, Qt::LeftButton, {}, icon);
  QTest::mouseClick(w.bar, Qt::LeftButton, {}, QPoint(300, 9));
  QTest::mouseClick(w.bar, Qt::LeftButton, {}, icon);
  // Three more lone icon clicks bring the menu count from 3 to 6. The last two are close in time,
  // so only the title click between them keeps them from closing.
  EXPECT_EQ(menu.count(), 6);
  EXPECT_EQ(closes.count(), 3);
}

TEST(CaptionBar, MoveFollowsThePointerAndTheArrowsUntilAClickOrReturnEscPutsItBack) {
  CaptionWindow w;
  w.window.move(100, 80);
  QApplication::processEvents();
  const QPoint start = w.window.pos();
  // The expected place is the pointer's travel of (30, 20) plus 8 pixels for one press of the
  // right arrow. Escape drops both.
  struct Case {
    Qt::Key end;  // Qt::Key_unknown: a click ends
    QPoint place;
  } cases[] = {
      {Qt::Key_unknown, start + QPoint(30 + 8, 20)},
      {Qt::Key_Return, start + QPoint(30 + 8, 20)},
      {Qt::Key_Enter, start + QPoint(30 + 8, 20)},
      {Qt::Key_Escape, start},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.end);
    // All cases but Escape leave the window displaced, so each one starts by putting it back.
    w.window.move(start);
    w.bar->beginMove();
    QApplication::processEvents();  // the pointer's arrival
    ASSERT_TRUE(w.bar->moving());
    EXPECT_EQ(QWidget::mouseGrabber(), w.bar);
    EXPECT_EQ(QWidget::keyboardGrabber(), w.bar);
    // The pointer is put on the middle of the caption.
    const QPoint grip = start + w.bar->geometry().center();
    EXPECT_EQ(QCursor::pos(), grip);
    // The local position is left empty: a move must be worked out from the screen position alone.
    w.send(QEvent::MouseMove, QPoint(), grip + QPoint(30, 20));
    EXPECT_EQ(w.window.pos(), start + QPoint(30, 20));
    QTest::keyClick(w.bar, Qt::Key_Right);
    EXPECT_EQ(w.window.pos(), start + QPoint(38, 20));
    if (c.end == Qt::Key_unknown) {
      // The click comes where the pointer last was, 8 pixels short of where the arrow took the
      // window. Ending the move must keep those 8 pixels and not snap back to the pointer.
      w.send(QEvent::MouseButtonPress, QPoint(), grip + QPoint(30, 20));
      w.send(QEvent::MouseButtonRelease, QPoint(), grip + QPoint(30, 20));
    } else {
      QTest::keyClick(w.bar, c.end);
    }
    EXPECT_FALSE(w.bar->moving());
    // A grab left behind would keep sending the application's mouse or key input to the bar.
    EXPECT_EQ(QWidget::mouseGrabber(), nullptr);
    EXPECT_EQ(QWidget::keyboardGrabber(), nullptr);
    EXPECT_EQ(w.window.pos(), c.place);
    w.send(QEvent::MouseMove, QPoint(), grip + QPoint(70, 70));
    EXPECT_EQ(w.window.pos(), c.place);  // ended: no more moving
  }
  // Not while minimized.
  w.window.showMinimized();
  w.bar->beginMove();
  EXPECT_FALSE(w.bar->moving());
}

TEST(CaptionBar, DraggingTheCaptionMovesTheWindow) {
  CaptionWindow w;
  w.window.move(100, 80);
  QApplication::processEvents();
  const QPoint start = w.window.pos();
  const QPoint grip = w.bar->mapToGlobal(QPoint(300, 9));
  // The offscreen platform offers no system move, so the window moves itself.
  w.send(QEvent::MouseButtonPress, QPoint(300, 9), grip);
  w.send(QEvent::MouseMove, QPoint(310, 12), grip + QPoint(10, 3));
  // The local position is the grip again because the window has followed the pointer. Only the
  // screen position shows the travel of (40, 20).
  w.send(QEvent::MouseMove, QPoint(300, 9), grip + QPoint(40, 20));
  w.send(QEvent::MouseButtonRelease, QPoint(300, 9), grip + QPoint(40, 20));
  EXPECT_EQ(w.window.pos(), start + QPoint(40, 20));
  w.send(QEvent::MouseMove, QPoint(330, 9), grip + QPoint(70, 20));
  EXPECT_EQ(w.window.pos(), start + QPoint(40, 20));  // released: no more moving
}

TEST(CaptionBar, APressShowingTheWindowElsewhereTellsQtWhereItIsAndTheDragStartsThere) {
  CaptionWindow w;
  w.window.move(100, 80);
  QApplication::processEvents();
  // The window system has the window at (400, 300), as its events show,
  // while Qt still has it where it was.
  const QPoint truth(400, 300), local(300, 9);
  // The press carries the true place: (703, 312) on the screen less the bar's (3, 3) and the local
  // (300, 9) gives (400, 300).
  const QPoint grip = truth + w.bar->pos() + local;
  w.send(QEvent::MouseButtonPress, local, grip);
  EXPECT_EQ(w.window.windowHandle()->position(), truth);
  w.send(QEvent::MouseMove, local + QPoint(10, 5), grip + QPoint(10, 5));
  w.send(QEvent::MouseButtonRelease, local + QPoint(10, 5), grip + QPoint(10, 5));
  QApplication::processEvents();
  // Measured from the corrected place, the drag ends at (410, 305); from the old (100, 80) it
  // would end at (110, 85).
  EXPECT_EQ(w.window.pos(), truth + QPoint(10, 5));
}

}  // namespace
}  // namespace pw
