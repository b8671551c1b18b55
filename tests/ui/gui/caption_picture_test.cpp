#include "ui/gui/caption_picture.h"

#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QPixmap>

#include "support/gui/image_checks.h"
#include "ui/caption_fade.h"
#include "ui/gui/classic_drawing.h"

namespace pw {
namespace {

constexpr int kW = 594;  // the caption of a 600-pixel window
constexpr int kH = 18;
constexpr int kCaptionIconEnd = 18;  // the icon's right edge

QColor At(const QImage& image, int x, int y) {
  return image.pixelColor(x, y);
}

CaptionLook Look(const QString& title) {
  CaptionLook look;
  look.title = title;
  QPixmap red(16, 16);
  red.fill(Qt::red);
  look.icon = QIcon(red);
  return look;
}

// Columns from..to-1 that hold a white pixel.
std::vector<int> WhiteColumns(const QImage& image, int from, int to) {
  std::vector<int> columns;
  for (int x = from; x < to; ++x) {
    for (int y = 0; y < image.height(); ++y) {
      if (At(image, x, y) == Qt::white) {
        columns.push_back(x);
        break;
      }
    }
  }
  return columns;
}

TEST(CaptionPicture, ActiveFadesFromBlackAndShowsIconButtonsAndTitle) {
  const QImage p = BuildCaptionPicture(QSize(kW, kH), true, Look(QStringLiteral("Pellwick")));
  const CaptionLayout l = LayoutCaption(kW, kH);
  const QColor blue(0, 0, 128), black(0, 0, 0), face = ToQColor(kButtonFace);
  for (int y = 0; y < kH; ++y) {
    EXPECT_EQ(At(p, 0, y), black) << y;
    // From five sixths on the caption colour, around and between the buttons.
    for (int x = (kW * 5) / 6; x < l.minimize.left; ++x) ASSERT_EQ(At(p, x, y), blue) << x;
    for (int x : {574, 575, 592, 593}) EXPECT_EQ(At(p, x, y), blue) << x;
  }
  EXPECT_EQ(At(p, 300, 0), QColor(0, 0, 108));  // band k = 28 at 299: 128 - 196²·128/495²

  EXPECT_EQ(At(p, 2, 1), QColor(Qt::red));
  EXPECT_EQ(At(p, 17, 16), QColor(Qt::red));
  EXPECT_NE(At(p, 18, 16), QColor(Qt::red));

  // Close: raised edge, face, the cross through its middle.
  EXPECT_EQ(At(p, 576, 2), QColor(Qt::white));
  EXPECT_EQ(At(p, 591, 15), black);
  EXPECT_EQ(At(p, 578, 4), face);
  EXPECT_EQ(At(p, 583, 8), black);
  // Maximize greyed: the box in shadow grey, embossed in white.
  EXPECT_EQ(At(p, 558, 2), QColor(Qt::white));
  EXPECT_EQ(At(p, 561, 4), ToQColor(kButtonShadow));
  EXPECT_EQ(At(p, 570, 7), QColor(Qt::white));
  // Minimize: its bar near the bottom.
  EXPECT_EQ(At(p, 542, 2), QColor(Qt::white));
  EXPECT_EQ(At(p, 546, 11), black);

  const std::vector<int> title = WhiteColumns(p, l.title.left, l.title.right);
  ASSERT_FALSE(title.empty());
  EXPECT_LT(title.front(), l.title.left + 3);
  EXPECT_LT(title.back(), l.title.left + 100);
}

TEST(CaptionPicture, InactiveIsFlatGreyWithTheSameElements) {
  const QImage p = BuildCaptionPicture(QSize(kW, kH), false, Look(QStringLiteral("Pellwick")));
  const QColor grey(128, 128, 128);
  for (int x : {0, 1, 19, 300, 541, 575, 593}) {
    for (int y : {0, 17}) EXPECT_EQ(At(p, x, y), grey) << x << "," << y;
  }
  EXPECT_EQ(At(p, 2, 1), QColor(Qt::red));
  EXPECT_EQ(At(p, 583, 8), QColor(Qt::black));
  EXPECT_FALSE(WhiteColumns(p, 20, 540).empty());
}

TEST(CaptionPicture, RestoreGlyphWhenMaximized) {
  CaptionLook look = Look(QStringLiteral("Pellwick"));
  look.maximized = true;
  const QImage p = BuildCaptionPicture(QSize(kW, kH), true, look);
  EXPECT_EQ(At(p, 561, 4), ToQColor(kButtonFace));  // no big box any more
  EXPECT_EQ(At(p, 564, 4), QColor(Qt::black));      // the window behind
  EXPECT_EQ(At(p, 561, 7), QColor(Qt::black));      // the one in front
}

TEST(CaptionPicture, LongTitleEndsInAnEllipsisBeforeTheButtons) {
  const QString title = QStringLiteral("Pellwick ").repeated(40);
  const QFont font = CaptionFont();
  const QString shown = CaptionTitleText(title, font, 520);
  EXPECT_TRUE(shown.endsWith(QChar(0x2026)) || shown.endsWith(QStringLiteral("...")))
      << shown.toStdString();
  EXPECT_LE(QFontMetrics(font).horizontalAdvance(shown), 520);
  EXPECT_EQ(CaptionTitleText(QStringLiteral("Pellwick"), font, 520), QStringLiteral("Pellwick "));

  const QImage p = BuildCaptionPicture(QSize(kW, kH), true, Look(title));
  const CaptionLayout l = LayoutCaption(kW, kH);
  const std::vector<int> columns = WhiteColumns(p, 0, kW);
  ASSERT_FALSE(columns.empty());
  // White reaches near the end of the title's room and never past it.
  EXPECT_GT(columns.back(), l.title.right - 30);
  EXPECT_TRUE(WhiteColumns(p, l.title.right, l.minimize.left).empty());
}

TEST(CaptionPicture, AtTwoDevicePixelsToEachItIsBuiltAtTheDevicesPixels) {
  CaptionLook look = Look(QStringLiteral("Pellwick"));
  QPixmap green(32, 32);
  green.fill(Qt::green);
  look.icon.addPixmap(green);
  const QImage p = BuildCaptionPicture(QSize(kW, kH), true, look, 2.0);
  ASSERT_EQ(p.size(), QSize(2 * kW, 2 * kH));
  EXPECT_EQ(p.devicePixelRatio(), 2.0);

  // The ground is the fade of a caption twice as wide, below the icon and
  // the title and left of the buttons.
  const CaptionFade fade = ComputeFade(2 * kW, kActiveCaption);
  std::vector<FadeFill> fills{fade.solid, fade.black};
  fills.insert(fills.end(), fade.bands.begin(), fade.bands.end());
  const int left = 2 * LayoutCaption(kW, kH).minimize.left;
  for (const FadeFill& fill : fills) {
    for (int x = fill.x; x < fill.x + fill.width && x < left; ++x)
      ASSERT_EQ(At(p, x, 2 * kH - 1), ToQColor(fill.colour)) << x;
  }
  // The icon at its device size.
  EXPECT_EQ(At(p, 4, 2), QColor(Qt::green));
  EXPECT_EQ(At(p, 35, 33), QColor(Qt::green));
  EXPECT_NE(At(p, 36, 34), QColor(Qt::green));

  // The close button at (1152, 4), 32 by 28: its edges two device pixels
  // thick, its cross in steps of one.
  for (int i : {0, 1}) {
    EXPECT_EQ(At(p, 1152 + i, 16), QColor(Qt::white));
    EXPECT_EQ(At(p, 1183 - i, 16), QColor(Qt::black));
  }
  EXPECT_EQ(At(p, 1154, 16), ToQColor(kButtonFace));
  const QColor face = ToQColor(kButtonFace), black(Qt::black);
  EXPECT_EQ(At(p, 1160, 10), black);
  EXPECT_EQ(At(p, 1163, 10), black);
  EXPECT_EQ(At(p, 1164, 10), face);
  EXPECT_EQ(At(p, 1160, 11), face);  // the next row starts a pixel further
  EXPECT_EQ(At(p, 1161, 11), black);
  EXPECT_EQ(At(p, 1175, 10), black);  // the other stroke, mirrored
  EXPECT_EQ(At(p, 1176, 10), face);

  const QRect title(2 * (kCaptionIconEnd + 2), 0, 200, 2 * kH);
  EXPECT_TRUE(test::HasFineDetail(p, title));
  EXPECT_FALSE(
      test::HasFineDetail(BuildCaptionPicture(QSize(kW, kH), true, look).scaled(2 * kW, 2 * kH),
                          title));  // as a doubled picture would be
}

TEST(CaptionPicture, LargerMetricsMakeLargerButtonsWithLargerGlyphs) {
  CaptionLook look = Look(QStringLiteral("Pellwick"));
  look.metrics = ScaleClassicMetrics(39, 26);  // half as large again: 27
  const int h = look.metrics.cySize;
  const QImage p = BuildCaptionPicture(QSize(kW, h), true, look);
  const CaptionLayout l = LayoutCaption(kW, h, true, look.metrics);
  ASSERT_EQ(l.close, (Rect{567, 2, 592, 25}));
  EXPECT_EQ(At(p, 567, 2), QColor(Qt::white));
  EXPECT_EQ(At(p, 591, 24), QColor(Qt::black));
  // The cross grows with the button: far more ink than the 28 pixels of
  // the classic one.
  int ink = 0;
  for (int y = l.close.top + 2; y < l.close.bottom - 2; ++y)
    for (int x = l.close.left + 2; x < l.close.right - 2; ++x) ink += At(p, x, y) == Qt::black;
  EXPECT_GT(ink, 50);
  EXPECT_EQ(At(p, 26, 25), QColor(Qt::red));  // the icon, 25 by 25
}

TEST(CaptionPictures, OnePicturePerStateUntilTheRectangleOrTheDevicePixelsChange) {
  CaptionPictures cache;
  const CaptionLook look = Look(QStringLiteral("Pellwick"));
  const Rect wide{3, 3, 597, 21};
  for (int i = 0; i < 5; ++i) {
    cache.GetCaptionBitmap(true, wide, look);
    cache.GetCaptionBitmap(false, wide, look);
  }
  EXPECT_EQ(cache.buildCount(), 2);
  EXPECT_EQ(cache.GetCaptionBitmap(true, wide, look).size(), QSize(594, 18));

  const Rect narrow{3, 3, 497, 21};
  EXPECT_EQ(cache.GetCaptionBitmap(false, narrow, look).size(), QSize(494, 18));
  cache.GetCaptionBitmap(true, narrow, look);
  cache.GetCaptionBitmap(true, narrow, look);
  EXPECT_EQ(cache.buildCount(), 4);
  // The active picture of the old size went with the size.
  EXPECT_EQ(cache.GetCaptionBitmap(true, wide, look).size(), QSize(594, 18));
  EXPECT_EQ(cache.buildCount(), 5);
  // A screen with other device pixels asks for new pictures.
  EXPECT_EQ(cache.GetCaptionBitmap(true, wide, look, 2.0).size(), QSize(1188, 36));
  cache.GetCaptionBitmap(true, wide, look, 2.0);
  EXPECT_EQ(cache.buildCount(), 6);
}

}  // namespace
}  // namespace pw
