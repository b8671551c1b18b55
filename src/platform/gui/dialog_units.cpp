#include "platform/gui/dialog_units.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QImage>
#include <QPalette>
#include <QPushButton>
#include <QScrollBar>
#include <QWidget>

namespace pw {

namespace {

// The first of families the machine has, else the first of them.
QString InstalledFamily(const QStringList& families) {
  const QStringList installed = QFontDatabase::families();
  for (const QString& family : families)
    if (installed.contains(family, Qt::CaseInsensitive)) return family;
  return families.front();
}

QFont Font(const QString& family, QFont::StyleHint hint) {
  QFont f(family);
  f.setPointSize(8);
  f.setStyleHint(hint);
  return f;
}

}  // namespace

// The families are looked up once: listing the installed ones costs more
// than all else of making a font, and every dialog asks.
QFont DialogFont() {
  static const QString family =
      InstalledFamily({QStringLiteral("MS Sans Serif"), QStringLiteral("Microsoft Sans Serif"),
                       QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans"),
                       QStringLiteral("Sans Serif")});
  return Font(family, QFont::SansSerif);
}

QFont FixedDialogFont() {
  static const QString family = InstalledFamily(
      {QStringLiteral("Courier"), QStringLiteral("Courier New"), QStringLiteral("Liberation Mono"),
       QStringLiteral("DejaVu Sans Mono"), QStringLiteral("Monospace")});
  return Font(family, QFont::TypeWriter);
}

DialogUnits::DialogUnits(const QFont& font, const QPaintDevice* device) {
  const QFontMetrics m = device ? QFontMetrics(font, device) : QFontMetrics(font);
  // The average width of the 52 letters, rounded, as the dialog manager
  // measures it.
  const QString letters = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
  baseWidth_ = (m.horizontalAdvance(letters) / 26 + 1) / 2;
  baseHeight_ = m.height();
  if (baseWidth_ < 1) baseWidth_ = 1;
  if (baseHeight_ < 1) baseHeight_ = 1;
}

DialogUnits DialogUnitsAt96Dpi(const QFont& font) {
  // A device is what tells the font machinery its dpi; a pixel of image
  // holds the dpi in its dots per metre.
  QImage device(1, 1, QImage::Format_RGB32);
  const int dotsPerMeter = qRound(96 / 0.0254);
  device.setDotsPerMeterX(dotsPerMeter);
  device.setDotsPerMeterY(dotsPerMeter);
  return DialogUnits(font, &device);
}

int DialogUnits::x(int units) const {
  // Multiplying first keeps the fraction until the end: 7 units at base width 6 give 42 / 4 = 10
  // pixels, while dividing first would give 7.
  return units * baseWidth_ / 4;
}
int DialogUnits::y(int units) const {
  return units * baseHeight_ / 8;
}

QRect DialogUnits::rect(int left, int top, int width, int height) const {
  // Position and size are truncated separately, so a right edge can fall a pixel short of x(left +
  // width).
  return QRect(x(left), y(top), x(width), y(height));
}

QSize DialogUnits::size(int width, int height) const {
  return QSize(x(width), y(height));
}

void Place(QWidget* child, const DialogUnits& units, int left, int top, int width, int height) {
  child->setGeometry(units.rect(left, top, width, height));
}

void ApplyDialogColours(QWidget* dialog) {
  QPalette p = dialog->palette();
  const QColor surface(127, 127, 127);
  const QColor text(255, 127, 127);
  for (QPalette::ColorGroup g : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
    p.setColor(g, QPalette::Window, surface);
    p.setColor(g, QPalette::WindowText, text);
  }
  dialog->setPalette(p);
  dialog->setAutoFillBackground(true);
  // The colours reach every child; push buttons and scroll bars keep the
  // system's colours, so that their labels stay readable whatever the
  // program's own colours are.
  for (QPushButton* button : dialog->findChildren<QPushButton*>()) KeepSystemColours(button);
  // findChildren() searches all levels, so scroll bars inside list boxes are reached too.
  for (QScrollBar* bar : dialog->findChildren<QScrollBar*>()) KeepSystemColours(bar);
}

void KeepSystemColours(QWidget* widget) {
  QPalette system = QGuiApplication::palette();
  // Every role counts as set, so nothing comes from the parent.
  system.setResolveMask(~QPalette::ResolveMask{0});
  widget->setPalette(system);
}

}  // namespace pw
