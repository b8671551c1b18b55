// Pellwick's window on a real X desktop, under a window manager (openbox)
// and under none: the caption as the user drives it with the pointer and
// sees it on the screen.
#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <cstdio>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "app/gui/pictures.h"
#include "support/child_process.h"
#include "support/gui/image_checks.h"
#include "support/gui/x_desktop.h"
#include "support/temp_dir.h"
#include "ui/caption_geometry.h"

namespace pw {
namespace {

using test::WaitUntil;
using test::WindowManager;
using test::XDesktop;

#define SKIP_WITHOUT_DESKTOP(manager)                                                   \
  if (const std::string missing = test::MissingDesktopTools(manager); !missing.empty()) \
  GTEST_SKIP() << missing << " not installed; scripts/install-packages.sh installs it"

std::string Num(int n) {
  return std::to_string(n);
}

// One xdotool command line out of its pieces.
std::vector<std::string> Args(std::initializer_list<std::vector<std::string>> pieces) {
  std::vector<std::string> args;
  for (const std::vector<std::string>& piece : pieces)
    args.insert(args.end(), piece.begin(), piece.end());
  return args;
}

// Pellwick started on a desktop of its own, over an empty working folder,
// once its window shows with its caption painted.
struct ShownWindow {
  // tickers: the t_list.txt the program finds.
  // scale: the device pixels to each of the window's pixels, as env sets
  // them.
  explicit ShownWindow(WindowManager manager, const std::vector<std::string>& env = {},
                       const std::string& tickers = "", int deviceScale = 1)
      : scale(deviceScale),
        desktop(manager),
        seeded((test::WriteFile(work.file("t_list.txt"), tickers), true)),
        program({PW_PELLWICK_WINDOW, "--workdir", work.path()},
                desktop.environment(home.path(), env)) {
    id = desktop.waitForWindow("Pellwick");
    if (id == 0) throw std::runtime_error("the window did not show: " + program.out());
    if (!WaitUntil([this] { return painted(); }))
      throw std::runtime_error("the window was not painted: " + program.out());
  }

  // The window as the program has painted it, caption active, and the same
  // on two looks in a row. A window that is mapped but not yet painted
  // shows black, as the caption's left edge does, so the frame's light
  // outer edge tells the two apart; the second look waits out a paint
  // that is still reaching the screen.
  bool painted() {
    QImage shot = desktop.grab(geometry());
    const bool drawn = !shot.isNull() && shot.pixelColor(0, 0) == QColor(192, 192, 192) &&
                       shot.pixelColor(3 * scale, 3 * scale) == Qt::black;
    const bool settled = drawn && shot == lastLook;
    lastLook = drawn ? std::move(shot) : QImage();
    return settled;
  }

  QRect geometry() const { return desktop.windowGeometry(id); }
  // The caption's left edge: black while active, grey while not.
  QColor captionColour() const {
    const QImage shot =
        desktop.grab(QRect(geometry().topLeft() + QPoint(3, 3) * scale, QSize(1, 1)));
    return shot.isNull() ? QColor() : shot.pixelColor(0, 0);
  }
  // The middle of a caption element, in window coordinates.
  QPoint captionPart(Rect CaptionLayout::*part) const {
    const Rect caption = GetCaptionRect(geometry().width());
    const Rect r = LayoutCaption(caption.width(), caption.height()).*part;
    return QPoint(caption.left + (r.left + r.right) / 2, caption.top + (r.top + r.bottom) / 2);
  }
  // A point of the window, in screen coordinates for xdotool.
  std::vector<std::string> at(QPoint inWindow) const {
    const QPoint p = geometry().topLeft() + inWindow;
    return {Num(p.x()), Num(p.y())};
  }

  int scale;
  XDesktop desktop;
  test::ScopedTempDir home;
  test::ScopedTempDir work;
  bool seeded;
  test::ChildProcess program;
  unsigned long id = 0;
  QImage lastLook;
};

class CaptionOnADesktop : public ::testing::TestWithParam<WindowManager> {};

TEST_P(CaptionOnADesktop, DraggingTheCaptionMovesTheWindowByThePointersTravel) {
  SKIP_WITHOUT_DESKTOP(GetParam());
  ShownWindow w(GetParam());
  for (const QPoint travel : {QPoint(60, 40), QPoint(-25, 70)}) {
    const QRect before = w.geometry();
    const QPoint grip(200, 10);  // on the title
    std::vector<std::string> drag = {"mousemove"};
    for (const QPoint p : {grip, grip + travel / 2, grip + travel}) {
      const std::vector<std::string> where = w.at(p);
      if (p != grip) drag.insert(drag.end(), {"sleep", "0.3", "mousemove"});
      drag.insert(drag.end(), where.begin(), where.end());
      if (p == grip) drag.insert(drag.end(), {"sleep", "0.3", "mousedown", "1"});
    }
    drag.insert(drag.end(), {"sleep", "0.3", "mouseup", "1"});
    w.desktop.xdotool(drag);
    EXPECT_TRUE(
        WaitUntil([&] { return w.geometry().topLeft() == before.topLeft() + travel; }, 5000))
        << "moved by " << (w.geometry().x() - before.x()) << "," << (w.geometry().y() - before.y())
        << " for " << travel.x() << "," << travel.y();
  }
}

TEST(CaptionWithoutAWindowManager,
     MinimizeLeavesTheWindowOnTheScreenAndTheCaptionFollowingDialogs) {
  SKIP_WITHOUT_DESKTOP(WindowManager::kNone);
  ShownWindow w(WindowManager::kNone);
  w.desktop.xdotool(
      Args({{"mousemove"}, w.at(w.captionPart(&CaptionLayout::minimize)), {"click", "1"}}));
  // The About box from the window menu makes the caption inactive.
  w.desktop.xdotool(
      Args({{"mousemove"}, w.at({200, 10}), {"click", "3", "sleep", "0.5", "key", "a"}}));
  ASSERT_NE(w.desktop.waitForWindow("About Pellwick"), 0u);
  EXPECT_TRUE(WaitUntil([&] { return w.captionColour() == QColor(128, 128, 128); }, 5000))
      << w.captionColour().name().toStdString();
  EXPECT_TRUE(w.desktop.viewable(w.id));
}

TEST_P(CaptionOnADesktop, ADialogClosedFromTheKeyboardGivesTheWindowItsKeysBack) {
  SKIP_WITHOUT_DESKTOP(GetParam());
  ShownWindow w(GetParam());
  w.desktop.xdotool(
      Args({{"mousemove"}, w.at({200, 10}), {"click", "3", "sleep", "0.5", "key", "a"}}));
  const unsigned long about = w.desktop.waitForWindow("About Pellwick");
  ASSERT_NE(about, 0u);
  // The pointer stays over the window, as a user's does who closes the box
  // with Return: an inactive window would still take the keys, each one
  // for its focused button, and Alt+Space would press it.
  w.desktop.xdotool({"key", "Return"});
  ASSERT_TRUE(WaitUntil([&] { return !w.desktop.viewable(about); }, 5000));
  EXPECT_TRUE(WaitUntil([&] { return w.captionColour() == Qt::black; }, 5000))
      << w.captionColour().name().toStdString();
}

TEST(CaptionUnderAWindowManager, MinimizeHandsTheWindowToItAndTheWindowComesBackPainted) {
  SKIP_WITHOUT_DESKTOP(WindowManager::kOpenbox);
  ShownWindow w(WindowManager::kOpenbox);
  w.desktop.xdotool(
      Args({{"mousemove"}, w.at(w.captionPart(&CaptionLayout::minimize)), {"click", "1"}}));
  const int kIconic = 3;
  EXPECT_TRUE(
      WaitUntil([&] { return w.desktop.wmState(w.id) == kIconic && !w.desktop.viewable(w.id); }));
  w.desktop.xdotool({"windowactivate", Num(static_cast<int>(w.id))});
  EXPECT_TRUE(WaitUntil([&] { return w.desktop.viewable(w.id) && w.captionColour() == Qt::black; }))
      << w.captionColour().name().toStdString();
}

TEST_P(CaptionOnADesktop, DoubleClickOnTheIconIsExitWithTheListsSaved) {
  SKIP_WITHOUT_DESKTOP(GetParam());
  // Exit writes the list back with its line ends.
  ShownWindow w(GetParam(), {}, "AAA\n");
  w.desktop.xdotool(Args({{"mousemove"},
                          w.at(w.captionPart(&CaptionLayout::icon)),
                          {"click", "--repeat", "2", "--delay", "120", "1"}}));
  ASSERT_TRUE(WaitUntil([&] { return !w.desktop.viewable(w.id); }, 5000));
  EXPECT_EQ(w.program.finish().exitCode, 0);
  EXPECT_EQ(test::ReadFile(w.work.file("t_list.txt")), "AAA\r\n");
}

TEST_P(CaptionOnADesktop, TheMenusMoveTakesTheWindowWithThePointerAndTheArrowsUntilAClick) {
  SKIP_WITHOUT_DESKTOP(GetParam());
  ShownWindow w(GetParam());
  const QRect before = w.geometry();
  w.desktop.xdotool(
      Args({{"mousemove"}, w.at({200, 10}), {"click", "3", "sleep", "0.5", "key", "m"}}));
  w.desktop.xdotool({"sleep", "0.3", "mousemove_relative", "--", "40", "30", "sleep", "0.3", "key",
                     "Left", "sleep", "0.3", "click", "1"});
  const QPoint expected = before.topLeft() + QPoint(40 - 8, 30);
  EXPECT_TRUE(WaitUntil([&] { return w.geometry().topLeft() == expected; }, 5000))
      << "moved by " << (w.geometry().x() - before.x()) << "," << (w.geometry().y() - before.y());
}

TEST(CaptionWithoutAWindowManager, GrowsWithTheFontDpi) {
  SKIP_WITHOUT_DESKTOP(WindowManager::kNone);
  // Qt's own scaling off, as where a desktop sets only the fonts' dpi: the
  // fonts grow, and with them the dialog units, while a pixel stays one.
  ShownWindow w(WindowManager::kNone, {"QT_FONT_DPI=144", "QT_ENABLE_HIGHDPI_SCALING=0"});
  const QRect place = w.geometry();
  const QImage shot = w.desktop.grab(place);
  // The caption's left column, down to its border: half as high again as
  // the 18 pixels at 96 dpi, as the dialog font is.
  const QColor ground = shot.pixelColor(3, 3);
  int height = 0;
  while (3 + height < shot.height() && shot.pixelColor(3, 3 + height) == ground) ++height;
  EXPECT_GE(height, 25);
  EXPECT_LE(height, 28);
  EXPECT_EQ(shot.pixelColor(3, 3 + height), QColor(192, 192, 192));
  // The close button fills the caption's height but for its 2-pixel gaps.
  const int right = place.width() - 3 - 2;
  EXPECT_EQ(shot.pixelColor(right - 1, 3 + 2), QColor(Qt::black));  // its dark right edge
  EXPECT_EQ(shot.pixelColor(right - 1, 3 + height - 3), QColor(Qt::black));
  EXPECT_NE(shot.pixelColor(right - 1, 3 + height - 2), QColor(Qt::black));
}

TEST(CaptionWithoutAWindowManager, AtScaleFactorTwoItIsDrawnAtTheScreensPixels) {
  SKIP_WITHOUT_DESKTOP(WindowManager::kNone);
  ShownWindow w(WindowManager::kNone, {"QT_SCALE_FACTOR=2"}, "", 2);
  const QImage shot = w.desktop.grab(w.geometry());
  // The caption begins at (6, 6), its icon 4 by 2 device pixels into it:
  // the 32-pixel picture, pixel for pixel where it is opaque.
  const QImage icon = PictureImage(kProgramIconPicture).convertToFormat(QImage::Format_ARGB32);
  int wrong = 0;
  for (int y = 0; y < 32; ++y) {
    for (int x = 0; x < 32; ++x) {
      const QRgb want = icon.pixel(x, y);
      if (qAlpha(want) == 255 && shot.pixel(10 + x, 8 + y) != want) ++wrong;
    }
  }
  EXPECT_EQ(wrong, 0);
  // The title in the screen's own pixels, not a picture of half the size.
  EXPECT_TRUE(test::HasFineDetail(shot, QRect(6 + 40, 6, 200, 36)));
}

INSTANTIATE_TEST_SUITE_P(Managers, CaptionOnADesktop,
                         ::testing::Values(WindowManager::kNone, WindowManager::kOpenbox),
                         [](const ::testing::TestParamInfo<WindowManager>& param) {
                           return param.param == WindowManager::kNone ? "NoWindowManager"
                                                                      : "Openbox";
                         });

}  // namespace
}  // namespace pw
