/*
 * Computes the caption's rectangles from the fixed desktop metrics; hit testing reads the same
 * layout that drawing uses, so the two agree.
 */
#include "ui/caption_geometry.h"

#include "ui/classic_metrics.h"

namespace pw {

Rect GetCaptionRect(int windowWidth) {
  const int top = kCyDlgFrame;
  return Rect{kCxDlgFrame, top, windowWidth - kCxDlgFrame, top + kCyCaption - kCyBorder};
}

FrameMargins ClientMargins() {
  return FrameMargins{kCxDlgFrame, kCyDlgFrame + kCyCaption, kCxDlgFrame, kCyDlgFrame};
}

CaptionLayout LayoutCaption(int w, int h, bool minimizeBox) {
  CaptionLayout l;
  l.icon = Rect{2, 1, kCxSize, kCySize - 1};
  // The buttons are placed from the right edge: for w = 200, close spans 182 to 198, maximize 164
  // to 180 and minimize 148 to 164, so the title ends at 146.
  l.close = Rect{w - kCxSize, 2, w - 2, kCySize - 2};
  l.maximize = Rect{w - 2 * kCxSize, 2, w - kCxSize - 2, kCySize - 2};
  if (minimizeBox) l.minimize = Rect{w - 3 * kCxSize + 2, 2, w - 2 * kCxSize, kCySize - 2};
  const int leftmost = minimizeBox ? l.minimize.left : l.maximize.left;
  l.title = Rect{kCxSize + 2, 0, leftmost - 2, h};
  return l;
}

CaptionPart HitTestCaption(const CaptionLayout& layout, int w, int h, int x, int y) {
  if (!Rect{0, 0, w, h}.contains(x, y)) return CaptionPart::kNone;
  if (layout.close.contains(x, y)) return CaptionPart::kClose;
  if (layout.maximize.contains(x, y)) return CaptionPart::kMaximize;
  // Without a minimize box this rectangle is empty and contains no point.
  if (layout.minimize.contains(x, y)) return CaptionPart::kMinimize;
  if (layout.icon.contains(x, y)) return CaptionPart::kIcon;
  return CaptionPart::kTitle;
}

}  // namespace pw
