#include "ui/caption_fade.h"

namespace pw {

Rgb FadeColour(Rgb caption, long long d, long long m) {
  // 64-bit: d² · 255 leaves 32 bits once a caption is some 3500 pixels wide.
  auto fade = [&](int c) { return static_cast<int>(c - (d * d * c) / (m * m)); };
  return Rgb{fade(caption.r), fade(caption.g), fade(caption.b)};
}

CaptionFade ComputeFade(int w, Rgb caption) {
  CaptionFade f;
  f.m = (w * 5) / 6;
  f.step = f.m / 64 > 1 ? f.m / 64 : 1;
  f.solid = FadeFill{f.m, w - f.m, caption};
  int x = f.m;
  for (int k = 1; x > f.step; ++k) {
    x = f.m - k * f.step;
    f.bands.push_back(FadeFill{x, f.step, FadeColour(caption, k * f.step, f.m)});
  }
  f.black = FadeFill{0, x, Rgb{}};
  return f;
}

}  // namespace pw
