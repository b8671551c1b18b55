/*
 * Scales the button cell by the ratio of two font heights and derives the caption from it.
 */
#include "ui/classic_metrics.h"

namespace pw {

ClassicMetrics ScaleClassicMetrics(int baseHeight, int baseHeightAt96) {
  ClassicMetrics m;
  if (baseHeight <= 0 || baseHeightAt96 <= 0) return m;
  // Half the divisor rounds to nearest: 20 against 16 gives 368 / 16 = 23.
  const int size = (m.cySize * baseHeight + baseHeightAt96 / 2) / baseHeightAt96;
  m.cxSize = m.cySize = size;
  m.cyCaption = size + m.cyBorder;
  return m;
}

}  // namespace pw
