// Dialog templates are laid out in dialog units: a quarter of the dialog
// font's average character width across, an eighth of its height down.
#pragma once

#include <QFont>
#include <QRect>
#include <QSize>

class QPaintDevice;
class QWidget;

namespace pw {

// "MS Sans Serif" 8 where the machine has it, else the closest sans font.
QFont DialogFont();
// "Courier" 8, or the closest fixed-pitch font.
QFont FixedDialogFont();

class DialogUnits {
 public:
  // Measured as the font shows on device, or on the screen when null.
  explicit DialogUnits(const QFont& font, const QPaintDevice* device = nullptr);
  int x(int units) const;  // horizontal units to pixels
  int y(int units) const;  // vertical units to pixels
  QRect rect(int left, int top, int width, int height) const;
  QSize size(int width, int height) const;
  int baseWidth() const { return baseWidth_; }
  int baseHeight() const { return baseHeight_; }

 private:
  int baseWidth_;
  int baseHeight_;
};

// The units font would have at 96 dpi, where the classic desktop states its
// sizes in pixels: beside the screen's units they scale such a size to the
// screen.
DialogUnits DialogUnitsAt96Dpi(const QFont& font);

// Puts a child at a template position.
void Place(QWidget* child, const DialogUnits& units, int left, int top, int width, int height);

// The program's dialog colours: the surface, the static texts and the check
// boxes in (127,127,127) with text (255,127,127). Push buttons and scroll
// bars keep the system's colours, and edit fields and list boxes keep
// theirs. Call it once the dialog's controls exist.
void ApplyDialogColours(QWidget* dialog);

// The system's colours for widget and what it holds, whatever its parent
// has set.
void KeepSystemColours(QWidget* widget);

}  // namespace pw
