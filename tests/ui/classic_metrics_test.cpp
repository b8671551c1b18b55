#include "ui/classic_metrics.h"

#include <gtest/gtest.h>

namespace pw {
namespace {

TEST(ClassicMetrics, TheCaptionAndItsButtonsGrowWithTheDialogUnitsTheLinesStay) {
  struct Case {
    int baseHeight, baseHeightAt96;
    int size;  // cxSize and cySize
  } cases[] = {
      {13, 13, 18}, {16, 16, 18},                // 96 dpi, whatever the font
      {19, 13, 26}, {20, 13, 28},                // 144 dpi: 18 · 19 / 13 = 26.3
      {26, 13, 36}, {15, 13, 21},                // 192 dpi; 110 dpi
      {0, 13, 18},  {13, 0, 18},  {-1, -1, 18},  // nothing measured: the classic values
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.baseHeight) + " / " + std::to_string(c.baseHeightAt96));
    const ClassicMetrics m = ScaleClassicMetrics(c.baseHeight, c.baseHeightAt96);
    EXPECT_EQ(m.cxSize, c.size);
    EXPECT_EQ(m.cySize, c.size);
    EXPECT_EQ(m.cyCaption, c.size + 1);  // the caption and its one-pixel border below
    EXPECT_EQ(m.cyBorder, 1);
    EXPECT_EQ(m.cxDlgFrame, 3);
    EXPECT_EQ(m.cyDlgFrame, 3);
  }
  EXPECT_EQ(ScaleClassicMetrics(13, 13), ClassicMetrics{});
}

}  // namespace
}  // namespace pw
