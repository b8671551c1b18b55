#include "ui/gui/caption_frame.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QPalette>

#include "ui/gui/caption_bar.h"

namespace pw {
namespace {

// A top-level window 600 by 400 with the painted decoration, its client
// area in the dialog grey.
struct FramedWindow {
  FramedWindow() {
    QPalette p = window.palette();
    p.setColor(QPalette::Window, QColor(127, 127, 127));
    window.setPalette(p);
    window.setAutoFillBackground(true);
    window.resize(600, 400);
    frame = new CaptionFrame(&window);
    window.show();
    QApplication::processEvents();
  }
  QWidget window;
  CaptionFrame* frame;
};

TEST(CaptionFrame, TakesTheDesktopDecorationOffAndPaintsTheDialogFrame) {
  FramedWindow w;
  EXPECT_TRUE(w.window.windowFlags() & Qt::FramelessWindowHint);
  EXPECT_EQ(w.frame->bar()->geometry(), QRect(3, 3, 594, 18));
  const QImage shot = w.window.grab().toImage();
  const QColor light(192, 192, 192), white(Qt::white), black(Qt::black), shadow(128, 128, 128),
      face(192, 192, 192), client(127, 127, 127);
  struct Case {
    int x, y;
    QColor colour;
  } cases[] = {
      {0, 0, light},
      {300, 0, light},
      {0, 200, light},  // outer light: top and left
      {1, 1, white},
      {300, 1, white},
      {1, 200, white},  // inner light
      {599, 0, black},
      {0, 399, black},
      {599, 399, black},  // outer dark owns two corners
      {598, 1, shadow},
      {300, 398, shadow},
      {598, 200, shadow},  // inner dark
      {2, 2, face},
      {300, 2, face},
      {2, 200, face},
      {597, 200, face},
      {300, 397, face},
      {3, 3, black},
      {596, 3, QColor(0, 0, 128)},  // the caption: black to the caption colour
      {3, 21, face},
      {596, 21, face},  // the caption's bottom border
      {3, 22, client},
      {596, 396, client},  // the client area keeps its colour
  };
  for (const Case& c : cases) EXPECT_EQ(shot.pixelColor(c.x, c.y), c.colour) << c.x << "," << c.y;
}

TEST(CaptionFrame, CaptionIsActiveOnlyWhileTheWindowIsActiveAndEnabled) {
  FramedWindow w;
  QWidget other;
  other.show();
  QApplication::setActiveWindow(&w.window);
  EXPECT_TRUE(w.frame->bar()->active());
  QApplication::setActiveWindow(&other);
  EXPECT_FALSE(w.frame->bar()->active());
  QApplication::setActiveWindow(&w.window);
  EXPECT_TRUE(w.frame->bar()->active());
  w.window.setEnabled(false);
  EXPECT_FALSE(w.frame->bar()->active());
  w.window.setEnabled(true);
  EXPECT_TRUE(w.frame->bar()->active());
}

}  // namespace
}  // namespace pw
