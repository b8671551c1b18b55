// Paints a chart scene (history/chart_scene.h) with Qt's painter: the
// History dialog's chart and the PNG images of pellwick plot.
#pragma once

#include <QImage>

#include "history/chart_scene.h"

class QPainter;

namespace pw {

// The scene at the painter's origin, in its pixels.
void PaintChart(QPainter& painter, const ChartScene& scene);

// The scene as an image of its size.
QImage ChartImage(const ChartScene& scene);

}  // namespace pw
