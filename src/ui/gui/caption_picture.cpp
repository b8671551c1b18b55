/*
 * Renders a caption off screen and keeps the result per state. GetCaptionBitmap compares the
 * rectangle with the one it last saw and goes to BuildCaptionPicture when the wanted slot is
 * empty, which paints the ground first and the title last. A new title, icon or colour does not
 * reach a picture already built; it shows after a change of rectangle.
 */
#include "ui/gui/caption_picture.h"

#include <QFontMetrics>
#include <QPainter>

#include "platform/gui/dialog_units.h"
#include "ui/caption_fade.h"
#include "ui/gui/classic_drawing.h"

namespace pw {

namespace {

void PaintGround(QPainter& p, int w, int h, bool active, const CaptionLook& look) {
  if (!active) {
    PaintRect(p, 0, 0, w, h, ToQColor(look.inactiveColour));
    return;
  }
  const CaptionFade fade = ComputeFade(w, look.activeColour);
  PaintRect(p, fade.solid.x, 0, fade.solid.width, h, ToQColor(fade.solid.colour));
  for (const FadeFill& band : fade.bands) {
    PaintRect(p, band.x, 0, band.width, h, ToQColor(band.colour));
  }
  PaintRect(p, fade.black.x, 0, fade.black.width, h, ToQColor(fade.black.colour));
}

}  // namespace

QFont CaptionFont() {
  QFont font = DialogFont();
  font.setBold(true);
  font.setStyleStrategy(QFont::NoAntialias);
  return font;
}

QString CaptionTitleText(const QString& title, const QFont& font, int width) {
  if (width <= 0) return QString();
  // The blank is measured with the title, so a title that fits only without it is already cut.
  return QFontMetrics(font).elidedText(title + QLatin1Char(' '), Qt::ElideRight, width);
}

QImage BuildCaptionPicture(QSize size, bool active, const CaptionLook& look) {
  QImage picture(size, QImage::Format_RGB32);
  const int w = size.width(), h = size.height();
  QPainter p(&picture);
  PaintGround(p, w, h, active, look);

  const CaptionLayout l = LayoutCaption(w, h, look.minimizeBox);
  if (!look.icon.isNull()) {
    const QRect icon = ToQRect(l.icon);
    p.drawPixmap(icon, look.icon.pixmap(icon.size()));
  }
  DrawCaptionButton(p, ToQRect(l.close), CaptionGlyph::kClose);
  if (look.maximized) {
    DrawCaptionButton(p, ToQRect(l.maximize), CaptionGlyph::kRestore);
  } else {
    DrawCaptionButton(p, ToQRect(l.maximize), CaptionGlyph::kMaximize, {.inactive = true});
  }
  if (look.minimizeBox) DrawCaptionButton(p, ToQRect(l.minimize), CaptionGlyph::kMinimize);

  const QRect title = ToQRect(l.title);
  p.setFont(look.font);
  p.setPen(ToQColor(kCaptionText));
  // The clip stays on this painter, so whatever lies outside the title rectangle has to be drawn
  // before it.
  p.setClipRect(title);
  p.drawText(title, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
             CaptionTitleText(look.title, look.font, title.width()));
  return picture;
}

const QImage& CaptionPictures::GetCaptionBitmap(bool active, const Rect& captionRect,
                                                const CaptionLook& look) {
  // rect_ starts empty, which differs from any rectangle, so the first call comes through here
  // too.
  if (rect_ != captionRect) {
    pictures_ = {};
    rect_ = captionRect;
  }
  QImage& picture = pictures_[active ? 1 : 0];
  // A caption without width or height gives back a null image and is not counted as built.
  if (picture.isNull() && captionRect.width() > 0 && captionRect.height() > 0) {
    picture = BuildCaptionPicture(QSize(captionRect.width(), captionRect.height()), active, look);
    ++builds_;
  }
  return picture;
}

}  // namespace pw
