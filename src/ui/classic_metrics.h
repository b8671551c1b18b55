// The desktop values the painted caption is measured and coloured with:
// the classic desktop's at 96 dpi, stated once here because there is no
// desktop theme to ask for them, and the same grown with the dialog font
// on a denser desktop.
#pragma once

namespace pw {

// An opaque colour, 0 to 255 per component.
struct Rgb {
  int r = 0;
  int g = 0;
  int b = 0;
  friend bool operator==(const Rgb&, const Rgb&) = default;
};

// In the window's pixels; the defaults are those at 96 dpi.
struct ClassicMetrics {
  // Frame of a window without a sizing border, each side.
  int cxDlgFrame = 3;
  int cyDlgFrame = 3;
  // Caption height, its one-pixel bottom border included.
  int cyCaption = 19;
  int cyBorder = 1;
  // A caption button's cell; the button itself is two pixels narrower and
  // four lower.
  int cxSize = 18;
  int cySize = 18;
  friend bool operator==(const ClassicMetrics&, const ClassicMetrics&) = default;
};

// The metrics where the dialog font's base height (its dialog units) is
// baseHeight pixels and would be baseHeightAt96 at 96 dpi: the caption and
// its buttons grow in step, rounded to whole pixels; the frame and the
// border keep their widths, as the classic desktop keeps its lines at any
// dpi. The 96-dpi values when either height is not positive.
ClassicMetrics ScaleClassicMetrics(int baseHeight, int baseHeightAt96);

// Fixed rather than taken from the widget palette: a palette has no
// caption colours, and its highlight differs by style.
inline constexpr Rgb kActiveCaption{0, 0, 128};
inline constexpr Rgb kInactiveCaption{128, 128, 128};
inline constexpr Rgb kCaptionText{255, 255, 255};

}  // namespace pw
