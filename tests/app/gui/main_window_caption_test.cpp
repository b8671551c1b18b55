// The main window's own caption and window menu: the buttons and the
// menu's items, the caption's activation under the program's modal
// dialogs, and nothing painted while minimized.
#include <gtest/gtest.h>

#include <QApplication>
#include <QContextMenuEvent>
#include <QListWidget>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QTest>

#include "app/gui/main_window.h"
#include "app/gui/pictures.h"
#include "platform/gui/list_lines.h"
#include "support/gui/main_window_fixture.h"
#include "ui/gui/caption_bar.h"

namespace pw {
namespace {

using test::MainWindowHarness;
using test::ReadFile;

CaptionBar* BarOf(const CBrantorDlg& w) {
  auto* bar = w.findChild<CaptionBar*>();
  EXPECT_NE(bar, nullptr);
  return bar;
}

// The middle of a button is well inside its edges, so the clicks do not depend on how the borders
// are counted.
QPoint Centre(const Rect& r) {
  return QPoint((r.left + r.right) / 2, (r.top + r.bottom) / 2);
}

// The caption draws itself, so it has to follow the program's modal dialogs on its own and cannot
// rely on the desktop to grey it.
TEST(MainWindowCaption, IsInactiveWhileAModalDialogOfTheProgramIsOpen) {
  MainWindowHarness h;
  CBrantorDlg& w = h.start();
  w.show();
  QApplication::setActiveWindow(&w);
  CaptionBar* bar = BarOf(w);
  ASSERT_TRUE(bar->active());
  bool seen = false;
  // Has to be set up before the command below: the About box is modal, and OnSysCommand returns
  // only after the callback has closed it. seen proves that the callback ran, since its checks
  // would otherwise be skipped without a word.
  test::WhenDialogOpens([&](QDialog* about) {
    seen = true;
    // The other dialogs keep the desktop's title bar.
    EXPECT_FALSE(about->windowFlags() & Qt::FramelessWindowHint);
    EXPECT_EQ(about->findChild<CaptionBar*>(), nullptr);
    // Even while the main window is told it is active.
    QApplication::setActiveWindow(&w);
    EXPECT_FALSE(bar->active());
    // The corner pixel shows the caption's background: grey 128 while inactive, black while
    // active. It checks what is painted and not just the flag.
    EXPECT_EQ(bar->grab().toImage().pixelColor(0, 0), QColor(128, 128, 128));
    about->accept();
  });
  w.OnSysCommand(kSysAbout);
  ASSERT_TRUE(seen);
  QApplication::setActiveWindow(&w);
  EXPECT_TRUE(bar->active());
  EXPECT_EQ(bar->grab().toImage().pixelColor(0, 0), QColor(Qt::black));
}

// With a guard that returns false the window stays and the list is not written either, so a
// refused exit leaves no trace on disk.
TEST(MainWindowCaption, CloseButtonIsExitWithTheListsSavedUnlessAGuardRefuses) {
  for (bool guardRefuses : {false, true}) {
    SCOPED_TRACE(guardRefuses);
    MainWindowHarness h;
    CBrantorDlg& w = h.start();
    // The guard has to be in place before the click, which runs the whole exit.
    if (guardRefuses) w.setExitGuard([] { return false; });
    w.show();
    AppendLine(w.tickers().widget(), "NEW");
    CaptionBar* bar = BarOf(w);
    QTest::mouseClick(bar, Qt::LeftButton, {}, Centre(bar->layout().close));
    EXPECT_EQ(w.isVisible(), guardRefuses);
    EXPECT_EQ(ReadFile(h.dir.file("t_list.txt")), guardRefuses ? "" : "NEW\r\n");
  }
}

TEST(MainWindowCaption, MaximizeDoesNothingRightClickOpensTheWindowMenu) {
  MainWindowHarness h;
  CBrantorDlg& w = h.start();
  w.show();
  CaptionBar* bar = BarOf(w);
  const QRect before = w.geometry();
  QTest::mouseClick(bar, Qt::LeftButton, {}, Centre(bar->layout().maximize));
  // Lets pending events through first, so that a late change of size or state would be noticed.
  QApplication::processEvents();
  EXPECT_EQ(w.windowState(), Qt::WindowNoState);
  EXPECT_EQ(w.geometry(), before);

  // The two points are the same spot, in the caption's coordinates and on the screen. They differ
  // by 3 because the caption starts 3 pixels inside the window. The menu must open at the screen
  // point.
  QContextMenuEvent right(QContextMenuEvent::Mouse, QPoint(200, 9), w.mapToGlobal(QPoint(203, 12)));
  QApplication::sendEvent(bar, &right);
  QMenu* menu = test::SystemMenu(w);
  EXPECT_TRUE(menu->isVisible());
  EXPECT_EQ(menu->pos(), w.mapToGlobal(QPoint(203, 12)));
  menu->hide();
}

// The offscreen platform, like an X server without a window manager, has
// nothing that would take the window off the screen.
TEST(MainWindowCaption, MinimizeWithNothingToMinimizeLeavesTheWindowAndItsCaptionWorking) {
  MainWindowHarness h;
  CBrantorDlg& w = h.start();
  w.show();
  QApplication::setActiveWindow(&w);
  CaptionBar* bar = BarOf(w);
  QTest::mouseClick(bar, Qt::LeftButton, {}, Centre(bar->layout().minimize));
  QApplication::processEvents();
  EXPECT_FALSE(w.isMinimized());
  EXPECT_EQ(w.windowState(), Qt::WindowNoState);
  // A caption that took the window for minimized would stop painting. It still turns grey under a
  // dialog, so the failed attempt left nothing behind.
  bool seen = false;
  test::WhenDialogOpens([&](QDialog* about) {
    seen = true;
    EXPECT_EQ(bar->grab().toImage().pixelColor(0, 0), QColor(128, 128, 128));
    about->accept();
  });
  w.OnSysCommand(kSysAbout);
  ASSERT_TRUE(seen);
}

// Finds an item by its full text, with the & that marks its shortcut letter. A missing item is
// reported by name, and the null returned would otherwise say nothing about which one it was.
QAction* MenuItem(const CBrantorDlg& w, const char* text) {
  for (QAction* a : test::SystemMenu(w)->actions())
    if (a->text() == QLatin1String(text)) return a;
  ADD_FAILURE() << text;
  return nullptr;
}

// The items as the menu shows them: enabled or greyed.
std::vector<bool> ItemsEnabled(const CBrantorDlg& w) {
  QMenu* menu = test::SystemMenu(w);
  // The menu is opened before the items are read, so that whatever is set as it opens is already
  // in place.
  menu->popup(w.mapToGlobal(QPoint(3, 22)));
  std::vector<bool> enabled;
  // The results keep this order: Restore, Move, Minimize, Close. The expected lists in the test
  // below are read the same way.
  for (const char* item : {"&Restore", "&Move", "Mi&nimize", "&Close"})
    enabled.push_back(MenuItem(w, item)->isEnabled());
  menu->hide();
  return enabled;
}

TEST(MainWindowMenu, ItemsFollowTheWindowsState) {
  MainWindowHarness h;
  CBrantorDlg& w = h.start();
  w.show();
  // Nothing on the offscreen desktop could minimize the window.
  EXPECT_EQ(ItemsEnabled(w), (std::vector<bool>{false, true, false, true}));
  w.showMinimized();
  // Minimized, the window can be restored but not moved; Close stays enabled in both states.
  EXPECT_EQ(ItemsEnabled(w), (std::vector<bool>{true, false, false, true}));
  MenuItem(w, "&Restore")->trigger();
  EXPECT_FALSE(w.isMinimized());
}

// Both ways out must run the same exit as the caption's button. Each of the four combinations has
// a new harness and folder, so a list saved by one cannot make another pass.
TEST(MainWindowMenu, CloseAndAltF4AreExitWithTheListsSavedUnlessAGuardRefuses) {
  for (bool byKey : {false, true}) {
    for (bool guardRefuses : {false, true}) {
      SCOPED_TRACE(std::string(byKey ? "Alt+F4" : "Close") + (guardRefuses ? ", refused" : ""));
      MainWindowHarness h;
      CBrantorDlg& w = h.start();
      if (guardRefuses) w.setExitGuard([] { return false; });
      w.show();
      QApplication::setActiveWindow(&w);
      AppendLine(w.tickers().widget(), "NEW");
      if (byKey) {
        QTest::keyClick(&w, Qt::Key_F4, Qt::AltModifier);
      } else {
        MenuItem(w, "&Close")->trigger();
      }
      EXPECT_EQ(w.isVisible(), guardRefuses);
      EXPECT_EQ(ReadFile(h.dir.file("t_list.txt")), guardRefuses ? "" : "NEW\r\n");
    }
  }
}

TEST(MainWindowMenu, MoveLetsTheCaptionMoveTheWindow) {
  MainWindowHarness h;
  CBrantorDlg& w = h.start();
  w.show();
  QApplication::setActiveWindow(&w);
  w.move(100, 80);
  // The move has to be settled before the caption takes it as the starting point.
  QApplication::processEvents();
  CaptionBar* bar = BarOf(w);
  MenuItem(w, "&Move")->trigger();
  ASSERT_TRUE(bar->moving());
  // Each arrow key shifts the window by 8 pixels, so right and down lead from (100, 80) to (108,
  // 88). Return ends the move and keeps the new place.
  QTest::keyClick(bar, Qt::Key_Right);
  QTest::keyClick(bar, Qt::Key_Down);
  QTest::keyClick(bar, Qt::Key_Return);
  EXPECT_FALSE(bar->moving());
  EXPECT_EQ(w.pos(), QPoint(108, 88));
}

// The double click is sent as two clicks because the first one already opens the window menu. The
// second has to get through to the caption with that menu open and still count as exit.
TEST(MainWindowCaption, DoubleClickOnTheIconIsExit) {
  MainWindowHarness h;
  CBrantorDlg& w = h.start();
  w.show();
  AppendLine(w.tickers().widget(), "NEW");
  CaptionBar* bar = BarOf(w);
  QTest::mouseClick(bar, Qt::LeftButton, {}, Centre(bar->layout().icon));
  EXPECT_TRUE(test::SystemMenu(w)->isVisible());
  QTest::mouseClick(bar, Qt::LeftButton, {}, Centre(bar->layout().icon));
  EXPECT_FALSE(w.isVisible());
  EXPECT_EQ(ReadFile(h.dir.file("t_list.txt")), "NEW\r\n");
}

TEST(MainWindowCaption, TheIconIsTheProgramsSixteenPixelPicture) {
  MainWindowHarness h;
  CBrantorDlg& w = h.start();
  w.show();
  const QImage shot = BarOf(w)->grab().toImage();
  const QImage icon = PictureImage(kProgramSmallIconPicture).convertToFormat(QImage::Format_ARGB32);
  // The loops below read 16 by 16 pixels, so a picture of another size has to stop the test here.
  ASSERT_EQ(icon.size(), QSize(16, 16));
  int wrong = 0;
  for (int y = 0; y < 16; ++y) {
    for (int x = 0; x < 16; ++x) {
      const QRgb want = icon.pixel(x, y);
      // The icon is drawn 2 pixels from the left and 1 from the top of the caption. Only fully
      // opaque pixels are compared, since the others show the caption's background. Differences
      // are counted so that a wrong picture gives one failure and not hundreds.
      if (qAlpha(want) == 255 && shot.pixel(2 + x, 1 + y) != want) ++wrong;
    }
  }
  EXPECT_EQ(wrong, 0);
}

TEST(MainWindowCaption, NothingIsPaintedWhileMinimized) {
  MainWindowHarness h;
  CBrantorDlg& w = h.start();
  w.showMinimized();
  ASSERT_TRUE(w.isMinimized());
  // The image is filled with magenta first, a colour the window does not use at these points, so a
  // pixel that is still magenta was not painted.
  auto render = [&w] {
    QImage shot(w.size(), QImage::Format_RGB32);
    shot.fill(Qt::magenta);
    QPainter p(&shot);
    w.render(&p);
    return shot;
  };
  // No frame on the window's own grey, and the caption left as it was.
  QImage shot = render();
  EXPECT_EQ(shot.pixelColor(0, 0), QColor(127, 127, 127));
  EXPECT_EQ(shot.pixelColor(3, 3), QColor(Qt::magenta));
  EXPECT_EQ(shot.pixelColor(w.width() - 10, 10), QColor(Qt::magenta));
  // The caption's pictures are built at the first real painting, so none exist yet. After the
  // window is restored the count is 1.
  EXPECT_EQ(BarOf(w)->pictures().buildCount(), 0);

  w.showNormal();
  shot = render();
  EXPECT_EQ(shot.pixelColor(0, 0), QColor(192, 192, 192));
  EXPECT_EQ(shot.pixelColor(3, 3), QColor(Qt::black));
  EXPECT_EQ(BarOf(w)->pictures().buildCount(), 1);
}

}  // namespace
}  // namespace pw
