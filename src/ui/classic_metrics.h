// The desktop values the painted caption is measured and coloured with:
// the classic desktop's at 96 dpi, stated once here because there is no
// desktop theme to ask for them. Header only.
#pragma once

namespace pw {

// An opaque colour, 0 to 255 per component.
struct Rgb {
  int r = 0;
  int g = 0;
  int b = 0;
  friend bool operator==(const Rgb&, const Rgb&) = default;
};

// Frame of a window without a sizing border, each side.
inline constexpr int kCxDlgFrame = 3;
inline constexpr int kCyDlgFrame = 3;
// Caption height, its one-pixel bottom border included.
inline constexpr int kCyCaption = 19;
inline constexpr int kCyBorder = 1;
// A caption button's cell; the button itself is two pixels narrower and
// four lower.
inline constexpr int kCxSize = 18;
inline constexpr int kCySize = 18;

// Fixed rather than taken from the widget palette: a palette has no
// caption colours, and its highlight differs by style.
inline constexpr Rgb kActiveCaption{0, 0, 128};
inline constexpr Rgb kInactiveCaption{128, 128, 128};
inline constexpr Rgb kCaptionText{255, 255, 255};

}  // namespace pw
