// Checks on pictures shared by the caption's tests. Header only.
#pragma once

#include <QImage>
#include <QRect>

namespace pw::test {

// Whether some aligned 2x2 block of pixels in area is not all alike: the
// picture holds detail finer than two pixels, which a picture drawn at
// half the size and doubled never does.
inline bool HasFineDetail(const QImage& image, const QRect& area) {
  for (int y = area.top(); y + 1 <= area.bottom(); y += 2) {
    for (int x = area.left(); x + 1 <= area.right(); x += 2) {
      const QRgb c = image.pixel(x, y);
      if (image.pixel(x + 1, y) != c || image.pixel(x, y + 1) != c ||
          image.pixel(x + 1, y + 1) != c)
        return true;
    }
  }
  return false;
}

}  // namespace pw::test
