// Classic desktop drawing on a QPainter: solid fills, the raised 3-D edge
// and the caption buttons with their glyphs, drawn pixel by pixel so they
// look the same under every style and platform. Any thread that owns the
// paint device.
#pragma once

#include <QColor>
#include <QRect>

#include "ui/classic_metrics.h"

class QPainter;

namespace pw {

// The 3-D colours of the classic scheme.
inline constexpr Rgb kButtonFace{192, 192, 192};
inline constexpr Rgb kButtonLight{192, 192, 192};
inline constexpr Rgb kButtonHighlight{255, 255, 255};
inline constexpr Rgb kButtonShadow{128, 128, 128};
inline constexpr Rgb kButtonDarkShadow{0, 0, 0};

inline QColor ToQColor(Rgb c) {
  return QColor(c.r, c.g, c.b);
}

// Fills the rectangle with the solid colour, no blending.
void PaintRect(QPainter& painter, int x, int y, int width, int height, QColor colour);

// Raised edge of two lines, each line pixels thick, just inside r (or
// sunken, when pushed); the face is left as it is.
void DrawRaisedEdge(QPainter& painter, const QRect& r, bool pushed = false, int line = 1);

// The three-pixel frame of a dialog window just inside r: the window's
// raised edge and a ring of the face colour.
void DrawDialogFrame(QPainter& painter, const QRect& r);

enum class CaptionGlyph { kClose, kMaximize, kRestore, kMinimize };

struct CaptionButtonState {
  bool inactive = false;  // greyed glyph, embossed
  bool pushed = false;    // sunken edge, glyph one pixel down and right
};

// How large a caption button is drawn, in the pixels of the painter's
// device: its edge lines line pixels thick, its glyph glyph pixels to each
// pixel of the classic 16 by 14 glyph. {1, 1} is the classic button.
struct ButtonScale {
  int line = 1;
  double glyph = 1;
};
// The scale of a button filling r: the glyph as large as the button
// allows, the lines as given.
ButtonScale ScaleFor(const QRect& button, int line);

// A caption button filling r: face, edge and glyph centred in it.
void DrawCaptionButton(QPainter& painter, const QRect& r, CaptionGlyph glyph,
                       CaptionButtonState state = {}, ButtonScale scale = {});

}  // namespace pw
