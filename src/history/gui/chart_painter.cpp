/*
 * Draws a finished scene in layers, each over the one before: background, grid and frames, bars,
 * quote line, the last value's dot and the texts. Positions come from the scene unchanged; only a
 * text's anchor is resolved here, because it needs the width measured in the painter's font.
 */
#include "history/gui/chart_painter.h"

#include <QFont>
#include <QPainter>
#include <QPolygonF>

#include "platform/gui/text.h"

namespace pw {

namespace {

QColor ColorOf(const SceneColor& c) {
  return QColor(c.r, c.g, c.b);
}

QPolygonF PolygonOf(const std::vector<ScenePoint>& points) {
  QPolygonF polygon;
  polygon.reserve(static_cast<qsizetype>(points.size()));
  for (const ScenePoint& p : points) polygon << QPointF(p.x, p.y);
  return polygon;
}

void PaintText(QPainter& painter, const SceneText& text) {
  QFont font(QStringLiteral("Sans Serif"));
  font.setPixelSize(static_cast<int>(text.size));
  font.setBold(text.bold);
  painter.setFont(font);
  painter.setPen(ColorOf(text.color));
  const QString s = ToQString(text.text);
  // drawText starts at the left end of the baseline, so anchored texts move left: a label 40
  // pixels wide that ends at 58 starts at 18.
  const double width = painter.fontMetrics().horizontalAdvance(s);
  double x = text.x;
  if (text.anchor == TextAnchor::kMiddle) x -= width / 2;
  if (text.anchor == TextAnchor::kEnd) x -= width;
  painter.drawText(QPointF(x, text.y), s);
}

}  // namespace

void PaintChart(QPainter& painter, const ChartScene& scene) {
  // Paired with restore, so that the caller gets its pen, brush, font and hints back.
  painter.save();
  painter.fillRect(QRectF(0, 0, scene.width, scene.height), ColorOf(kChartBackground));
  // The grid on whole pixels, crisp; the quote's line smooth.
  painter.setRenderHint(QPainter::Antialiasing, false);
  for (const SceneLine& line : scene.grid) {
    painter.setPen(QPen(ColorOf(line.color), line.width));
    painter.drawPolyline(PolygonOf(line.points));
  }
  for (const SceneRect& bar : scene.bars)
    painter.fillRect(QRectF(bar.x, bar.y, bar.w, bar.h), ColorOf(kChartBars));
  painter.setRenderHint(QPainter::Antialiasing, true);
  painter.setPen(QPen(ColorOf(scene.quote.color), scene.quote.width, Qt::SolidLine, Qt::RoundCap,
                      Qt::RoundJoin));
  painter.drawPolyline(PolygonOf(scene.quote.points));
  if (scene.last) {
    // The brush fills the dot; its outline still uses the quote's pen.
    painter.setBrush(ColorOf(scene.quote.color));
    painter.drawEllipse(QPointF(scene.last->x, scene.last->y), 3, 3);
    painter.setBrush(Qt::NoBrush);
  }
  painter.setRenderHint(QPainter::TextAntialiasing, true);
  for (const SceneText& text : scene.texts) PaintText(painter, text);
  painter.restore();
}

QImage ChartImage(const ChartScene& scene) {
  // A new QImage has undefined pixels; PaintChart's background fill covers them all, as both have
  // the scene's size.
  QImage image(scene.width, scene.height, QImage::Format_RGB32);
  QPainter painter(&image);
  PaintChart(painter, scene);
  return image;
}

}  // namespace pw
