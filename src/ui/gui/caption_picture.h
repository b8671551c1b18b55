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
};

// The title as drawn in a title rectangle width pixels wide: the title and
// one blank, cut with an ellipsis where it does not fit.
QString CaptionTitleText(const QString& title, const QFont& font, int width);

// Draws a caption picture of the given size from scratch.
QImage BuildCaptionPicture(QSize size, bool active, const CaptionLook& look);

class CaptionPictures {
 public:
  // The picture of the state for a caption at captionRect (window
  // coordinates), built on first need. A rectangle other than the last
  // drops both pictures; a move of the window keeps them, since the
  // rectangle is relative to the window. look is read only when building.
  const QImage& GetCaptionBitmap(bool active, const Rect& captionRect, const CaptionLook& look);

  // How many pictures have been built so far.
  int buildCount() const { return builds_; }

 private:
  std::optional<Rect> rect_;
  std::array<QImage, 2> pictures_;  // 0 inactive, 1 active
  int builds_ = 0;
};

}  // namespace pw
