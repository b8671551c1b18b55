// Where the painted caption and its elements sit: the caption rectangle in
// window coordinates (origin at the outer frame's top-left corner) and,
// inside it, the icon, the three buttons and the title.
#pragma once

#include "ui/classic_metrics.h"

namespace pw {

// Left and top inside, right and bottom outside.
struct Rect {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;
  int width() const { return right - left; }
  int height() const { return bottom - top; }
  bool contains(int x, int y) const { return x >= left && x < right && y >= top && y < bottom; }
  friend bool operator==(const Rect&, const Rect&) = default;
};

// The caption of a window windowWidth pixels wide with a dialog frame.
Rect GetCaptionRect(int windowWidth, const ClassicMetrics& metrics = {});

// How far the client area of a window with a dialog frame and a caption
// lies inside each of its edges: the frame all round, and above it the
// caption with the one-pixel border below it.
struct FrameMargins {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;
  friend bool operator==(const FrameMargins&, const FrameMargins&) = default;
};
FrameMargins ClientMargins(const ClassicMetrics& metrics = {});

// The elements of a caption w by h, in caption coordinates; the gaps
// between them stay two pixels at any metrics.
struct CaptionLayout {
  Rect icon;
  Rect close;
  Rect maximize;  // maximize or restore
  Rect minimize;  // empty without a minimize box
  Rect title;     // ends 2 pixels left of the leftmost button
};
CaptionLayout LayoutCaption(int w, int h, bool minimizeBox = true,
                            const ClassicMetrics& metrics = {});

enum class CaptionPart { kNone, kIcon, kClose, kMaximize, kMinimize, kTitle };

// Which element (x, y) in caption coordinates falls on. The gaps between
// the elements belong to the title, so they drag the window too.
CaptionPart HitTestCaption(const CaptionLayout& layout, int w, int h, int x, int y);

}  // namespace pw
