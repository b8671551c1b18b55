/*
 * Shows a chart and tracks the sample under the mouse. New data or a new size rebuilds the stored
 * scene, while a paint just draws that scene and the pointer's mark over it. Mouse moves go
 * through pointAt to setPointed, which repaints and signals only when the index changes.
 */
#include "history/gui/chart_view.h"

#include <QMouseEvent>
#include <QPainter>
#include <algorithm>

#include "history/gui/chart_painter.h"

namespace pw {

namespace {

constexpr std::size_t kNone = static_cast<std::size_t>(-1);
const QColor kPointerColor(208, 0, 0);

}  // namespace

ChartView::ChartView(QWidget* parent) : QWidget(parent) {
  setMouseTracking(true);
  setMinimumSize(kMinChartWidth, kMinChartHeight);
  setAttribute(Qt::WA_OpaquePaintEvent);
  layout();
}

void ChartView::setData(ChartData data) {
  data_ = std::move(data);
  // The old index means nothing in the new samples. The signal below is sent even if nothing was
  // pointed at, so that listeners drop the old values.
  pointed_ = kNone;
  layout();
  update();
  Q_EMIT pointedChanged(kNone);
}

void ChartView::layout() {
  // Clamped because LayoutChart requires sizes within the limits, whatever size the widget has.
  scene_ = LayoutChart(data_, std::clamp(width(), kMinChartWidth, kMaxChartSide),
                       std::clamp(height(), kMinChartHeight, kMaxChartSide));
}

void ChartView::pointAt(double x) {
  const SceneRect& plot = scene_.plot;
  if (x < plot.x || x > plot.x + plot.w) {
    setPointed(kNone);
    return;
  }
  setPointed(NearestSample(data_, scene_, x));
}

void ChartView::setPointed(std::size_t index) {
  if (index == pointed_) return;
  pointed_ = index;
  update();
  Q_EMIT pointedChanged(index);
}

std::string ChartView::SampleText(const ChartSample& sample) {
  std::string text = IsoDateText(sample.date);
  if (!sample.time.empty()) text += " " + sample.time;
  text += "   " + sample.valueText;
  if (!sample.volumeText.empty()) text += "   volume " + sample.volumeText;
  return text;
}

void ChartView::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  PaintChart(painter, scene_);
  // Also the way out when nothing is pointed at, as kNone is above any size.
  if (pointed_ >= scene_.quote.points.size()) return;
  const ScenePoint& p = scene_.quote.points[pointed_];
  painter.setRenderHint(QPainter::Antialiasing, true);
  painter.setPen(QPen(kPointerColor, 1, Qt::DashLine));
  painter.drawLine(QPointF(p.x, scene_.plot.y), QPointF(p.x, scene_.plot.y + scene_.plot.h));
  painter.setPen(QPen(kPointerColor, 2));
  painter.drawEllipse(QPointF(p.x, p.y), 4, 4);
}

void ChartView::resizeEvent(QResizeEvent* event) {
  // The pointed index stays valid, since the data is unchanged; its mark moves with the new scene.
  layout();
  QWidget::resizeEvent(event);
}

void ChartView::mouseMoveEvent(QMouseEvent* event) {
  pointAt(event->position().x());
  QWidget::mouseMoveEvent(event);
}

void ChartView::leaveEvent(QEvent* event) {
  setPointed(kNone);
  QWidget::leaveEvent(event);
}

}  // namespace pw
