#include "ui/gui/classic_drawing.h"

#include <QPainter>

namespace pw {

namespace {

// The glyphs as rectangles in a 16 by 14 cell, the classic caption button.
constexpr int kGlyphCellW = 16;
constexpr int kGlyphCellH = 14;

void FillCell(QPainter& p, QPoint origin, int x, int y, int w, int h, QColor c) {
  PaintRect(p, origin.x() + x, origin.y() + y, w, h, c);
}

void DrawGlyph(QPainter& p, QPoint o, CaptionGlyph glyph, QColor ink) {
  switch (glyph) {
    case CaptionGlyph::kClose:
      // Two strokes two pixels thick, 8 wide and 7 high.
      for (int i = 0; i < 7; ++i) {
        FillCell(p, o, 4 + i, 3 + i, 2, 1, ink);
        FillCell(p, o, 10 - i, 3 + i, 2, 1, ink);
      }
      break;
    case CaptionGlyph::kMaximize:
      FillCell(p, o, 3, 2, 9, 2, ink);  // thick top: the title bar
      FillCell(p, o, 3, 4, 1, 7, ink);
      FillCell(p, o, 11, 4, 1, 7, ink);
      FillCell(p, o, 3, 10, 9, 1, ink);
      break;
    case CaptionGlyph::kRestore:
      // The window behind, then the one in front over it.
      FillCell(p, o, 6, 2, 6, 2, ink);
      FillCell(p, o, 11, 4, 1, 4, ink);
      FillCell(p, o, 9, 7, 2, 1, ink);
      FillCell(p, o, 6, 4, 1, 1, ink);
      FillCell(p, o, 3, 5, 6, 2, ink);
      FillCell(p, o, 3, 7, 1, 4, ink);
      FillCell(p, o, 8, 7, 1, 4, ink);
      FillCell(p, o, 3, 10, 6, 1, ink);
      break;
    case CaptionGlyph::kMinimize: FillCell(p, o, 4, 9, 6, 2, ink); break;
  }
}

// The four colours of a two-pixel edge, outer and inner on each side.
struct EdgeColours {
  Rgb outerLight, innerLight, outerDark, innerDark;
};

void DrawEdge(QPainter& p, const QRect& r, const EdgeColours& c) {
  const int l = r.left(), t = r.top(), w = r.width(), h = r.height();
  // The light sides stop a pixel short, so the dark ones own the top-right
  // and bottom-left corners, as the classic edge has it.
  PaintRect(p, l, t + h - 1, w, 1, ToQColor(c.outerDark));
  PaintRect(p, l + w - 1, t, 1, h, ToQColor(c.outerDark));
  PaintRect(p, l + 1, t + h - 2, w - 2, 1, ToQColor(c.innerDark));
  PaintRect(p, l + w - 2, t + 1, 1, h - 2, ToQColor(c.innerDark));
  PaintRect(p, l, t, w - 1, 1, ToQColor(c.outerLight));
  PaintRect(p, l, t, 1, h - 1, ToQColor(c.outerLight));
  PaintRect(p, l + 1, t + 1, w - 3, 1, ToQColor(c.innerLight));
  PaintRect(p, l + 1, t + 1, 1, h - 3, ToQColor(c.innerLight));
}

}  // namespace

void PaintRect(QPainter& painter, int x, int y, int width, int height, QColor colour) {
  if (width <= 0 || height <= 0) return;
  painter.save();
  painter.setCompositionMode(QPainter::CompositionMode_Source);
  painter.fillRect(QRect(x, y, width, height), colour);
  painter.restore();
}

void DrawRaisedEdge(QPainter& p, const QRect& r, bool pushed) {
  if (pushed) {
    DrawEdge(p, r, {kButtonDarkShadow, kButtonShadow, kButtonHighlight, kButtonFace});
  } else {
    DrawEdge(p, r, {kButtonHighlight, kButtonFace, kButtonDarkShadow, kButtonShadow});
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

void DrawCaptionButton(QPainter& p, const QRect& r, CaptionGlyph glyph, CaptionButtonState state) {
  PaintRect(p, r.left(), r.top(), r.width(), r.height(), ToQColor(kButtonFace));
  DrawRaisedEdge(p, r, state.pushed);
  QPoint origin(r.left() + (r.width() - kGlyphCellW) / 2, r.top() + (r.height() - kGlyphCellH) / 2);
  if (state.pushed) origin += QPoint(1, 1);
  p.save();
  p.setClipRect(r.adjusted(2, 2, -2, -2));
  if (state.inactive) {
    DrawGlyph(p, origin + QPoint(1, 1), glyph, ToQColor(kButtonHighlight));
    DrawGlyph(p, origin, glyph, ToQColor(kButtonShadow));
  } else {
    DrawGlyph(p, origin, glyph, ToQColor(kButtonDarkShadow));
  }
  p.restore();
}

}  // namespace pw
