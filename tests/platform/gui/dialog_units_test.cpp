#include "platform/gui/dialog_units.h"

#include <gtest/gtest.h>

#include <QImage>

namespace pw {
namespace {

// An image that tells the font machinery it has dpi dots per inch.
QImage DeviceAt(int dpi) {
  QImage device(1, 1, QImage::Format_RGB32);
  const int dotsPerMeter = qRound(dpi / 0.0254);
  device.setDotsPerMeterX(dotsPerMeter);
  device.setDotsPerMeterY(dotsPerMeter);
  return device;
}

TEST(DialogUnits, At96DpiTheyAreTheScreensUnitsThereAndGrowWithTheDevicesDpi) {
  const QFont font = DialogFont();
  // The tests' screen has 96 dpi.
  const DialogUnits screen(font);
  const DialogUnits at96 = DialogUnitsAt96Dpi(font);
  EXPECT_EQ(at96.baseWidth(), screen.baseWidth());
  EXPECT_EQ(at96.baseHeight(), screen.baseHeight());

  const QImage dense = DeviceAt(144);
  const DialogUnits at144(font, &dense);
  EXPECT_NEAR(at144.baseHeight(), at96.baseHeight() * 1.5, 1.5);
  EXPECT_NEAR(at144.baseWidth(), at96.baseWidth() * 1.5, 1.5);
}

}  // namespace
}  // namespace pw
