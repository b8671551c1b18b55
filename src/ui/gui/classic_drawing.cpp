#include "ui/gui/classic_drawing.h"

#include <QPainter>
#include <algorithm>
#include <cmath>

namespace pw {

namespace {

// The glyphs as rectangles in a 16 by 14 cell, the classic caption button,
// drawn at k device pixels to each pixel of the cell. At k = 1 they are the
// classic pixels; larger, each rectangle scales, and the cross's strokes
// still step one device pixel a row.
constexpr int kGlyphCellW = 16;
constexpr int kGlyphCellH = 14;

int Scaled(double v, double k) {
  return static_cast<int>(std::lround(v * k));
}

struct Glyph {
  QPainter& p;
  QPoint origin;
  double k;
  QColor ink;
  void cell(int x, int y, int w, int h) const {
    const int left = Scaled(x, k), top = Scaled(y, k);
    PaintRect(p, origin.x() + left, origin.y() + top, Scaled(x + w, k) - left,
              Scaled(y + h, k) - top, ink);
  }
};

void DrawCross(const Glyph& g) {
  // Two strokes two pixels thick, 8 wide and 7 high.
  const int rows = Scaled(7, g.k), thick = Scaled(2, g.k), top = Scaled(3, g.k);
  const int left = Scaled(4, g.k), right = Scaled(12, g.k) - thick;
  for (int r = 0; r < rows; ++r) {
    const int y = g.origin.y() + top + r;
    PaintRect(g.p, g.origin.x() + left + r, y, thick, 1, g.ink);
    PaintRect(g.p, g.origin.x() + right - r, y, thick, 1, g.ink);
  }
}

void DrawGlyph(const Glyph& g, CaptionGlyph glyph) {
  switch (glyph) {
    case CaptionGlyph::kClose: DrawCross(g); break;
    case CaptionGlyph::kMaximize:
      g.cell(3, 2, 9, 2);  // thick top: the title bar
      g.cell(3, 4, 1, 7);
      g.cell(11, 4, 1, 7);
      g.cell(3, 10, 9, 1);
      break;
    case CaptionGlyph::kRestore:
      // The window behind, then the one in front over it.
      g.cell(6, 2, 6, 2);
      g.cell(11, 4, 1, 4);
      g.cell(9, 7, 2, 1);
      g.cell(6, 4, 1, 1);
      g.cell(3, 5, 6, 2);
      g.cell(3, 7, 1, 4);
      g.cell(8, 7, 1, 4);
      g.cell(3, 10, 6, 1);
      break;
    case CaptionGlyph::kMinimize: g.cell(4, 9, 6, 2); break;
  }
}

// The four colours of a two-pixel edge, outer and inner on each side.
struct EdgeColours {
  Rgb outerLight, innerLight, outerDark, innerDark;
};

void DrawEdge(QPainter& p, const QRect& r, const EdgeColours& c, int t = 1) {
  const int l = r.left(), top = r.top(), w = r.width(), h = r.height();
  // The light sides stop a line short, so the dark ones own the top-right
  // and bottom-left corners, as the classic edge has it. Each line is t
  // pixels thick.
  PaintRect(p, l, top + h - t, w, t, ToQColor(c.outerDark));
  PaintRect(p, l + w - t, top, t, h, ToQColor(c.outerDark));
  PaintRect(p, l + t, top + h - 2 * t, w - 2 * t, t, ToQColor(c.innerDark));
  PaintRect(p, l + w - 2 * t, top + t, t, h - 2 * t, ToQColor(c.innerDark));
  PaintRect(p, l, top, w - t, t, ToQColor(c.outerLight));
  PaintRect(p, l, top, t, h - t, ToQColor(c.outerLight));
  PaintRect(p, l + t, top + t, w - 3 * t, t, ToQColor(c.innerLight));
  PaintRect(p, l + t, top + t, t, h - 3 * t, ToQColor(c.innerLight));
}

}  // namespace

void PaintRect(QPainter& painter, int x, int y, int width, int height, QColor colour) {
  if (width <= 0 || height <= 0) return;
  painter.save();
  painter.setCompositionMode(QPainter::CompositionMode_Source);
  painter.fillRect(QRect(x, y, width, height), colour);
  painter.restore();
}

void DrawRaisedEdge(QPainter& p, const QRect& r, bool pushed, int line) {
  if (pushed) {
    DrawEdge(p, r, {kButtonDarkShadow, kButtonShadow, kButtonHighlight, kButtonFace}, line);
  } else {
    DrawEdge(p, r, {kButtonHighlight, kButtonFace, kButtonDarkShadow, kButtonShadow}, line);
  }
}

void DrawDialogFrame(QPainter& p, const QRect& r) {
  // A window's edge has its white inside the light grey, unlike a button's.
  DrawEdge(p, r, {kButtonLight, kButtonHighlight, kButtonDarkShadow, kButtonShadow});
  const QColor face = ToQColor(kButtonFace);
  const int l = r.left() + 2, t = r.top() + 2, w = r.width() - 4, h = r.height() - 4;
  PaintRect(p, l, t, w, 1, face);
  PaintRect(p, l, t + h - 1, w, 1, face);
  PaintRect(p, l, t, 1, h, face);
  PaintRect(p, l + w - 1, t, 1, h, face);
}

ButtonScale ScaleFor(const QRect& button, int line) {
  return ButtonScale{line, std::min(button.width() / static_cast<double>(kGlyphCellW),
                                    button.height() / static_cast<double>(kGlyphCellH))};
}

void DrawCaptionButton(QPainter& p, const QRect& r, CaptionGlyph glyph, CaptionButtonState state,
                       ButtonScale scale) {
  const int t = scale.line;
  PaintRect(p, r.left(), r.top(), r.width(), r.height(), ToQColor(kButtonFace));
  DrawRaisedEdge(p, r, state.pushed, t);
  const int shift = std::max(1, Scaled(1, scale.glyph));
  QPoint origin(r.left() + (r.width() - Scaled(kGlyphCellW, scale.glyph)) / 2,
                r.top() + (r.height() - Scaled(kGlyphCellH, scale.glyph)) / 2);
  if (state.pushed) origin += QPoint(shift, shift);
  p.save();
  p.setClipRect(r.adjusted(2 * t, 2 * t, -2 * t, -2 * t));
  if (state.inactive) {
    DrawGlyph({p, origin + QPoint(shift, shift), scale.glyph, ToQColor(kButtonHighlight)}, glyph);
    DrawGlyph({p, origin, scale.glyph, ToQColor(kButtonShadow)}, glyph);
  } else {
    DrawGlyph({p, origin, scale.glyph, ToQColor(kButtonDarkShadow)}, glyph);
  }
  p.restore();
}

}  // namespace pw
