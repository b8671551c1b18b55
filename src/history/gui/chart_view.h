// ChartView: a chart of the price history (history/chart_data.h) drawn at
// the widget's size, and the record under the mouse pointer marked and
// reported. User-interface thread only.
#pragma once

#include <QWidget>
#include <cstddef>
#include <string>

#include "history/chart_data.h"
#include "history/chart_scene.h"

namespace pw {

class ChartView : public QWidget {
  Q_OBJECT

 public:
  explicit ChartView(QWidget* parent = nullptr);

  void setData(ChartData data);
  const ChartData& data() const { return data_; }
  // The scene as last laid out for the widget's size.
  const ChartScene& scene() const { return scene_; }
  // The sample under the pointer; npos for none.
  std::size_t pointed() const { return pointed_; }
  // Marks the sample nearest to the pixel column x, as the pointer does;
  // none when x is outside the quote's panel.
  void pointAt(double x);

  // "2024-05-03 4:01PM   12.5   volume 1234500", the values of a sample.
  static std::string SampleText(const ChartSample& sample);

 Q_SIGNALS:
  // The sample under the pointer changed; npos when it left the chart.
  void pointedChanged(std::size_t index);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void leaveEvent(QEvent* event) override;

 private:
  void layout();
  void setPointed(std::size_t index);

  ChartData data_;
  ChartScene scene_;
  std::size_t pointed_ = static_cast<std::size_t>(-1);
};

}  // namespace pw
