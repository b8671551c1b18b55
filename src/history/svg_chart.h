// A chart scene as an SVG image: text, UTF-8, numbers with a decimal point
// whatever the locale.
#pragma once

#include <string>

#include "history/chart_scene.h"

namespace pw {

// The quote's line is the polyline with id "quote", its points in the
// order of the samples; the bars are the rects of the group "volume".
std::string ChartSvg(const ChartScene& scene);

}  // namespace pw
