/*
 * Checks ComputeFade, which splits a caption of width w into fills: a solid part on the right from
 * m = w * 5 / 6, bands of step pixels that darken leftwards, and a black rest at the left edge.
 * Chosen widths are compared with worked numbers, and then thousands of widths and colours with a
 * second, pixel-by-pixel calculation of the same rule. Together the fills must cover each pixel
 * exactly once.
 */
#include "ui/caption_fade.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace pw {
namespace {

constexpr Rgb kBlack{0, 0, 0};
constexpr Rgb kBlue{0, 0, 128};

// For w = 600, m is 500 and step is 500 / 64 = 7. The last band lies d = 497 from m, so its blue
// is 128 - 497 * 497 * 128 / (500 * 500) = 128 - 126 = 2.
TEST(CaptionFade, BandsSolidPartAndBlackRemainder) {
  struct Case {
    int w;
    int m, step;
    std::size_t bands;
    FadeFill first, last, black;
  } cases[] = {
      // The 600-pixel caption: bands of 7 from 493 down to 3 (k = 71).
      {600, 500, 7, 71, {493, 7, kBlue}, {3, 7, {0, 0, 2}}, {0, 3, kBlack}},
      // m below 128: one-pixel bands all the way down to x = 1.
      {120, 100, 1, 99, {99, 1, kBlue}, {1, 1, {0, 0, 3}}, {0, 1, kBlack}},
      {153, 127, 1, 126, {126, 1, kBlue}, {1, 1, {0, 0, 3}}, {0, 1, kBlack}},
      {154, 128, 2, 63, {126, 2, kBlue}, {2, 2, {0, 0, 4}}, {0, 2, kBlack}},
      {3, 2, 1, 1, {1, 1, {0, 0, 96}}, {1, 1, {0, 0, 96}}, {0, 1, kBlack}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("w " + std::to_string(c.w));
    const CaptionFade f = ComputeFade(c.w, kBlue);
    EXPECT_EQ(f.m, c.m);
    EXPECT_EQ(f.step, c.step);
    EXPECT_EQ(f.solid, (FadeFill{c.m, c.w - c.m, kBlue}));
    // An assertion, because front() and back() below need a band to exist.
    ASSERT_EQ(f.bands.size(), c.bands);
    EXPECT_EQ(f.bands.front(), c.first);
    EXPECT_EQ(f.bands.back(), c.last);
    EXPECT_EQ(f.black, c.black);
  }
}

TEST(CaptionFade, NoBandsWhenMIsAtMostOne) {
  // These widths give m = 0, 0 and 1, which is not above the smallest step of 1.
  for (int w : {0, 1, 2}) {
    SCOPED_TRACE("w " + std::to_string(w));
    const CaptionFade f = ComputeFade(w, kBlue);
    EXPECT_LE(f.m, 1);
    EXPECT_TRUE(f.bands.empty());
    EXPECT_EQ(f.black, (FadeFill{0, f.m, kBlack}));
    EXPECT_EQ(f.solid, (FadeFill{f.m, w - f.m, kBlue}));
  }
}

// The fade drawn pixel by pixel as the rule reads: solid from m, then bands
// leftwards while x is greater than step, black below the last one.
std::vector<Rgb> ReferenceFade(int w, Rgb c) {
  std::vector<Rgb> px(static_cast<std::size_t>(w));
  const long long m = (w * 5) / 6;
  const long long step = m / 64 < 1 ? 1 : m / 64;
  for (long long x = m; x < w; ++x) px[static_cast<std::size_t>(x)] = c;
  long long x = m;
  if (m > step) {
    for (long long k = 1;; ++k) {
      x = m - k * step;
      const long long d = k * step;
      const Rgb band{static_cast<int>(c.r - (d * d * c.r) / (m * m)),
                     static_cast<int>(c.g - (d * d * c.g) / (m * m)),
                     static_cast<int>(c.b - (d * d * c.b) / (m * m))};
      for (long long i = x; i < x + step; ++i) px[static_cast<std::size_t>(i)] = band;
      // Stopping once x is at most step leaves between 1 and step pixels for the black part.
      if (!(x > step)) break;
    }
  }
  // Without bands x is still m, so everything left of the solid part turns black.
  for (long long i = 0; i < x; ++i) px[static_cast<std::size_t>(i)] = kBlack;
  return px;
}

TEST(CaptionFade, FillsAgreeWithTheFormulaPixelByPixel) {
  // A fixed seed repeats the same cases on every run.
  std::mt19937 rng(8);
  for (int n = 0; n < 3000; ++n) {
    const int w = n < 700 ? n : static_cast<int>(rng() % 6000);
    const Rgb c{static_cast<int>(rng() % 256), static_cast<int>(rng() % 256),
                static_cast<int>(rng() % 256)};
    const CaptionFade f = ComputeFade(w, c);
    std::vector<FadeFill> fills{f.solid};
    fills.insert(fills.end(), f.bands.begin(), f.bands.end());
    fills.push_back(f.black);
    // Every pixel painted exactly once.
    std::vector<int> times(static_cast<std::size_t>(w));
    // No real colour has -1, so an unpainted pixel cannot pass for black.
    std::vector<Rgb> px(static_cast<std::size_t>(w), Rgb{-1, -1, -1});
    for (const FadeFill& fill : fills) {
      ASSERT_GE(fill.x, 0);
      ASSERT_LE(fill.x + fill.width, w);
      for (int x = fill.x; x < fill.x + fill.width; ++x) {
        ++times[static_cast<std::size_t>(x)];
        px[static_cast<std::size_t>(x)] = fill.colour;
      }
    }
    for (int t : times) ASSERT_EQ(t, 1) << "w " << w;
    ASSERT_EQ(px, ReferenceFade(w, c)) << "w " << w;
  }
}

}  // namespace
}  // namespace pw
