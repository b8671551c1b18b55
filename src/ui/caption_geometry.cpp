/*
 * Turns the metrics into rectangles, placing the buttons from the right edge and giving the title
 * what remains; hit testing then uses those same rectangles.
 */
#include "ui/caption_geometry.h"

namespace pw {

Rect GetCaptionRect(int windowWidth, const ClassicMetrics& m) {
  const int top = m.cyDlgFrame;
  // cyCaption includes the bottom border, so it comes off: a 300-pixel window gives 3, 3 to 297,
  // 21 by default.
  return Rect{m.cxDlgFrame, top, windowWidth - m.cxDlgFrame, top + m.cyCaption - m.cyBorder};
}

FrameMargins ClientMargins(const ClassicMetrics& m) {
  return FrameMargins{m.cxDlgFrame, m.cyDlgFrame + m.cyCaption, m.cxDlgFrame, m.cyDlgFrame};
}

CaptionLayout LayoutCaption(int w, int h, bool minimizeBox, const ClassicMetrics& m) {
  const int cxs = m.cxSize, cys = m.cySize;
  CaptionLayout l;
  l.icon = Rect{2, 1, cxs, cys - 1};
  l.close = Rect{w - cxs, 2, w - 2, cys - 2};
  l.maximize = Rect{w - 2 * cxs, 2, w - cxs - 2, cys - 2};
  // At w = 200 and 18-pixel cells, minimize spans 148 to 164, maximize 164 to 180.
  if (minimizeBox) l.minimize = Rect{w - 3 * cxs + 2, 2, w - 2 * cxs, cys - 2};
  const int leftmost = minimizeBox ? l.minimize.left : l.maximize.left;
  l.title = Rect{cxs + 2, 0, leftmost - 2, h};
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
