// The active caption's ground as data: a quadratic fade from black at the
// left edge to the caption colour at five sixths of the width, which stays
// to the right edge. Painting it is filling each rectangle in order.
#pragma once

#include <vector>

#include "ui/classic_metrics.h"

namespace pw {

// A full-height column of the caption, from x, width pixels wide.
struct FadeFill {
  int x = 0;
  int width = 0;
  Rgb colour;
  friend bool operator==(const FadeFill&, const FadeFill&) = default;
};

struct CaptionFade {
  int m = 0;                    // where the solid colour begins: (w * 5) / 6
  int step = 1;                 // band width: m / 64, at least 1
  FadeFill solid;               // m to w
  std::vector<FadeFill> bands;  // from m leftwards, k = 1, 2, ...
  FadeFill black;               // 0 to the last band
};

// c - (d² · c) / m² per component, integer arithmetic; m must be positive.
Rgb FadeColour(Rgb caption, long long d, long long m);

// The fade of a caption w pixels wide (w >= 0).
CaptionFade ComputeFade(int w, Rgb caption);

}  // namespace pw
