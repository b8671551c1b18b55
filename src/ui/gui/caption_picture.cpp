/*
 * Paints the caption into an image and keeps one image for each state. GetCaptionBitmap is the
 * cached way in: when the wanted picture is absent it calls BuildCaptionPicture, which works in
 * two passes over one image, first the ground and buttons in device pixels, then the icon and
 * title in window pixels once the image carries its ratio. BuildButtonPicture draws a single
 * button through the same drawing call and line width.
 */
#include "ui/gui/caption_picture.h"

#include <QFontMetrics>
#include <QPainter>
#include <algorithm>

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
  // The blank is added before measuring, so it takes part in the fit: a title that fills the width
  // exactly without it is cut.
  return QFontMetrics(font).elidedText(title + QLatin1Char(' '), Qt::ElideRight, width);
}

// Rounds the edges, not the size, so rectangles that touch still touch after scaling. At 1.5, 3 to
// 6 becomes 5 to 9 and 6 to 9 becomes 9 to 14: widths 4 and 5, with no gap or overlap.
QRect ToDevicePixels(const Rect& r, qreal devicePixelRatio) {
  auto at = [devicePixelRatio](int v) { return qRound(v * devicePixelRatio); };
  return QRect(at(r.left), at(r.top), at(r.right) - at(r.left), at(r.bottom) - at(r.top));
}

int LineWidth(qreal devicePixelRatio) {
  // A ratio below one half would round to 0 and the edge lines would vanish.
  return std::max(1, qRound(devicePixelRatio));
}

QImage BuildCaptionPicture(QSize size, bool active, const CaptionLook& look,
                           qreal devicePixelRatio) {
  const qreal dpr = devicePixelRatio;
  // QImage leaves its pixels uninitialised, so the ground has to go down before everything else.
  QImage picture(qRound(size.width() * dpr), qRound(size.height() * dpr), QImage::Format_RGB32);
  const CaptionLayout l =
      LayoutCaption(size.width(), size.height(), look.minimizeBox, look.metrics);
  // The ground and the buttons at the device's own pixels, so that the fade
  // is smooth and the glyphs' strokes step one pixel at a time.
  {
    // The inner scope ends this painter before the ratio is set and the second painter opens; an
    // image takes one active painter at a time.
    QPainter p(&picture);
    PaintGround(p, picture.width(), picture.height(), active, look);
    auto button = [&](const Rect& r, CaptionGlyph glyph, CaptionButtonState state) {
      const QRect device = ToDevicePixels(r, dpr);
      DrawCaptionButton(p, device, glyph, state, ScaleFor(device, LineWidth(dpr)));
    };
    button(l.close, CaptionGlyph::kClose, {});
    if (look.maximized) {
      button(l.maximize, CaptionGlyph::kRestore, {});
    } else {
      button(l.maximize, CaptionGlyph::kMaximize, {.inactive = true});
    }
    if (look.minimizeBox) button(l.minimize, CaptionGlyph::kMinimize, {});
  }
  // The icon and the title in the window's pixels: Qt draws them at the
  // device's, from the icon's picture for that size and the font's outlines.
  picture.setDevicePixelRatio(dpr);
  QPainter p(&picture);
  if (!look.icon.isNull()) {
    const QRect icon = ToQRect(l.icon);
    p.drawPixmap(icon, look.icon.pixmap(icon.size(), dpr));
  }
  const QRect title = ToQRect(l.title);
  p.setFont(look.font);
  p.setPen(ToQColor(kCaptionText));
  // Keeps glyphs taller than the title rectangle inside it.
  p.setClipRect(title);
  p.drawText(title, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
             CaptionTitleText(look.title, look.font, title.width()));
  return picture;
}

QImage BuildButtonPicture(QSize size, CaptionGlyph glyph, CaptionButtonState state,
                          qreal devicePixelRatio) {
  QImage picture(qRound(size.width() * devicePixelRatio), qRound(size.height() * devicePixelRatio),
                 QImage::Format_RGB32);
  {
    QPainter p(&picture);
    DrawCaptionButton(p, picture.rect(), glyph, state,
                      ScaleFor(picture.rect(), LineWidth(devicePixelRatio)));
  }
  picture.setDevicePixelRatio(devicePixelRatio);
  return picture;
}

const QImage& CaptionPictures::GetCaptionBitmap(bool active, const Rect& captionRect,
                                                const CaptionLook& look, qreal devicePixelRatio) {
  // rect_ starts empty and so differs from any rectangle on the first call. look is not compared:
  // a new title or icon alone leaves the cached pictures in place.
  if (rect_ != captionRect || devicePixelRatio_ != devicePixelRatio) {
    pictures_ = {};
    rect_ = captionRect;
    devicePixelRatio_ = devicePixelRatio;
  }
  QImage& picture = pictures_[active ? 1 : 0];
  // An empty rectangle yields a null picture and no build count.
  if (picture.isNull() && captionRect.width() > 0 && captionRect.height() > 0) {
    picture = BuildCaptionPicture(QSize(captionRect.width(), captionRect.height()), active, look,
                                  devicePixelRatio);
    ++builds_;
  }
  return picture;
}

}  // namespace pw
