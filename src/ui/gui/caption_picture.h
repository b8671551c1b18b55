// The painted caption as a picture: the ground (the fade when active, the
// flat inactive colour otherwise), the small icon, the three buttons and
// the white title, and the cache that keeps one picture per state until
// the caption rectangle changes. User-interface thread only.
#pragma once

#include <QFont>
#include <QIcon>
#include <QImage>
#include <QRect>
#include <QString>
#include <array>
#include <optional>

#include "ui/caption_geometry.h"
#include "ui/classic_metrics.h"
#include "ui/gui/classic_drawing.h"

namespace pw {

// The same rectangle as Qt keeps it.
inline QRect ToQRect(const Rect& r) {
  return QRect(r.left, r.top, r.width(), r.height());
}

// The classic caption font: the dialog font in bold, drawn without
// antialiasing so the title is pure white on the ground.
QFont CaptionFont();

// What a caption shows besides its size.
struct CaptionLook {
  QString title;
  QIcon icon;
  bool maximized = false;  // restore glyph instead of the greyed maximize
  bool minimizeBox = true;
  QFont font = CaptionFont();
  Rgb activeColour = kActiveCaption;
  Rgb inactiveColour = kInactiveCaption;
  ClassicMetrics metrics;  // the layout's sizes
};

// The title as drawn in a title rectangle width pixels wide: the title and
// one blank, cut with an ellipsis where it does not fit.
QString CaptionTitleText(const QString& title, const QFont& font, int width);

// Draws a caption picture of the given size, in the window's pixels, from
// scratch, at devicePixelRatio device pixels to each: the fade and the
// buttons are worked out in the device's pixels, the icon comes from its
// picture for that size, and the title is drawn at the device's pixels.
// At 1 it is the classic caption, pixel for pixel.
QImage BuildCaptionPicture(QSize size, bool active, const CaptionLook& look,
                           qreal devicePixelRatio = 1);

// A caption button alone, as the caption draws it, to be put over the
// picture (a button held down).
QImage BuildButtonPicture(QSize size, CaptionGlyph glyph, CaptionButtonState state,
                          qreal devicePixelRatio = 1);

// Where a rectangle in the window's pixels falls in the device's.
QRect ToDevicePixels(const Rect& r, qreal devicePixelRatio);

class CaptionPictures {
 public:
  // The picture of the state for a caption at captionRect (window
  // coordinates), built on first need. A rectangle or a device pixel ratio
  // other than the last drops both pictures; a move of the window keeps
  // them, since the rectangle is relative to the window. look is read only
  // when building.
  const QImage& GetCaptionBitmap(bool active, const Rect& captionRect, const CaptionLook& look,
                                 qreal devicePixelRatio = 1);

  // How many pictures have been built so far.
  int buildCount() const { return builds_; }

 private:
  std::optional<Rect> rect_;
  qreal devicePixelRatio_ = 1;
  std::array<QImage, 2> pictures_;  // 0 inactive, 1 active
  int builds_ = 0;
};

}  // namespace pw
