/*
 * Pins the caption's pixel geometry as plain numbers, without a window. Window width goes through
 * GetCaptionRect to a caption rectangle in window coordinates, and the caption's width and height
 * go through LayoutCaption to element rectangles measured from the caption's own corner.
 * HitTestCaption then reads that layout back, point by point.
 */
#include "ui/caption_geometry.h"

#include <gtest/gtest.h>

namespace pw {
namespace {

TEST(CaptionGeometry, CaptionSitsInsideTheDialogFrame) {
  EXPECT_EQ(GetCaptionRect(600), (Rect{3, 3, 597, 21}));
  EXPECT_EQ(GetCaptionRect(100).height(), 18);
  // The client area begins below the caption's one-pixel border.
  EXPECT_EQ(ClientMargins(), (FrameMargins{3, 22, 3, 3}));
  EXPECT_EQ(ClientMargins().top, GetCaptionRect(600).bottom + 1);
}

TEST(CaptionGeometry, ElementsFromTheRightEdge) {
  const CaptionLayout l = LayoutCaption(594, 18);
  EXPECT_EQ(l.icon, (Rect{2, 1, 18, 17}));
  EXPECT_EQ(l.close, (Rect{576, 2, 592, 16}));
  // Worked from the right: close ends at 594 - 2 = 592 and starts at 592 - 16 = 576, so maximize
  // ends at 574.
  EXPECT_EQ(l.maximize, (Rect{558, 2, 574, 16}));  // 2 pixels left of close
  EXPECT_EQ(l.minimize, (Rect{542, 2, 558, 16}));  // touching maximize
  EXPECT_EQ(l.title, (Rect{20, 0, 540, 18}));
  for (const Rect& r : {l.close, l.maximize, l.minimize}) {
    EXPECT_EQ(r.width(), 16);
    EXPECT_EQ(r.height(), 14);
  }

  // With no minimize button the title gains its room: it ends at 558 - 2 = 556, two pixels before
  // maximize, instead of 540.
  const CaptionLayout bare = LayoutCaption(594, 18, false);
  EXPECT_EQ(bare.minimize.width(), 0);
  EXPECT_EQ(bare.title, (Rect{20, 0, 556, 18}));
}

TEST(CaptionGeometry, ALargerCaptionKeepsTheFrameAndTheGaps) {
  ClassicMetrics big;
  // Buttons are two pixels narrower and four lower than the size: 27 gives 25 by 23, where 18
  // gives 16 by 14.
  big.cxSize = big.cySize = 27;
  big.cyCaption = 28;
  EXPECT_EQ(GetCaptionRect(600, big), (Rect{3, 3, 597, 30}));
  EXPECT_EQ(ClientMargins(big), (FrameMargins{3, 31, 3, 3}));
  const CaptionLayout l = LayoutCaption(594, 27, true, big);
  EXPECT_EQ(l.icon, (Rect{2, 1, 27, 26}));
  EXPECT_EQ(l.close, (Rect{567, 2, 592, 25}));
  EXPECT_EQ(l.maximize, (Rect{540, 2, 565, 25}));
  EXPECT_EQ(l.minimize, (Rect{515, 2, 540, 25}));
  EXPECT_EQ(l.title, (Rect{29, 0, 513, 27}));
}

TEST(CaptionGeometry, HitTestFindsEachButtonAndLeavesTheRestToTheTitle) {
  const CaptionLayout l = LayoutCaption(594, 18);
  // Right and bottom edges are exclusive: 591 is still close, 592 is title. The gap at 575 also
  // belongs to the title, and points outside the 594 by 18 caption give kNone.
  struct Case {
    int x, y;
    CaptionPart part;
  } cases[] = {
      {576, 2, CaptionPart::kClose},    {591, 15, CaptionPart::kClose},
      {592, 8, CaptionPart::kTitle},    {580, 1, CaptionPart::kTitle},
      {580, 16, CaptionPart::kTitle},   {575, 8, CaptionPart::kTitle},
      {558, 8, CaptionPart::kMaximize}, {573, 8, CaptionPart::kMaximize},
      {557, 8, CaptionPart::kMinimize}, {542, 8, CaptionPart::kMinimize},
      {541, 8, CaptionPart::kTitle},    {300, 9, CaptionPart::kTitle},
      {2, 1, CaptionPart::kIcon},       {17, 16, CaptionPart::kIcon},
      {0, 0, CaptionPart::kTitle},      {594, 8, CaptionPart::kNone},
      {-1, 8, CaptionPart::kNone},      {100, 18, CaptionPart::kNone},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
    EXPECT_EQ(HitTestCaption(l, 594, 18, c.x, c.y), c.part);
  }
}

}  // namespace
}  // namespace pw
