// The chart of the History dialog, drawn by the same painter as pellwick
// plot's PNG, under the offscreen platform.
#include "history/gui/chart_view.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <cmath>

#include "history/gui/chart_dialog.h"
#include "history/gui/chart_painter.h"
#include "history/history_record.h"
#include "platform/gui/text.h"
#include "support/fake_services.h"
#include "support/real_files.h"
#include "support/temp_dir.h"

namespace pw {
namespace {

// Ten days of a rising quote, two records on the last.
std::string RisingHistory() {
  std::string text = std::string(kHistoryHeader) + "\n";
  for (int d = 1; d <= 10; ++d)
    text += IsoDateText({2024, 5, d}) + ",4:01PM," + std::to_string(10 + d) + ",1,5," +
            std::to_string(d * 1000) + ",classic\n";
  text += "2024-05-10,4:30PM,21.5,1.5,7.5,12000,classic\n";
  return text;
}

QColor Pixel(const QImage& image, double x, double y) {
  return image.pixelColor(static_cast<int>(std::floor(x)), static_cast<int>(std::floor(y)));
}

bool NearLineColor(const QColor& c) {
  return c.blue() > 150 && c.red() < 110 && c.green() < 150;
}

// The colour of the line at one of the pixels around (x, y).
bool LineNear(const QImage& image, double x, double y) {
  for (int dx = -1; dx <= 1; ++dx)
    for (int dy = -1; dy <= 1; ++dy)
      if (NearLineColor(Pixel(image, x + dx, y + dy))) return true;
  return false;
}

class ChartViewTest : public testing::Test {
 protected:
  ChartViewTest() {
    test::WriteFile(path_, RisingHistory());
    EXPECT_TRUE(LoadTickerChart(test::RealFiles(), path_, "ABC", {}, 2048, data_).ok());
  }
  test::ScopedTempDir dir_;
  const std::string path_ = dir_.file("ABC.csv");
  ChartData data_;
};

TEST_F(ChartViewTest, TheChartShowsTheRecordsAsThePngDrawsThem) {
  ChartView view;
  view.resize(800, 480);
  view.setData(data_);
  const QImage shown = view.grab().toImage().convertToFormat(QImage::Format_RGB32);
  const ChartScene& scene = view.scene();
  ASSERT_EQ(scene.quote.points.size(), 11u);
  // The same pixels as the image pellwick plot writes at that size.
  EXPECT_EQ(shown, ChartImage(LayoutChart(data_, 800, 480)));

  for (const ScenePoint& p : scene.quote.points) EXPECT_TRUE(LineNear(shown, p.x, p.y)) << p.x;
  // The last value's mark, and its label in the line's colour at the right.
  EXPECT_EQ(Pixel(shown, scene.last->x, scene.last->y), QColor(0, 64, 192));
  // A rising line leaves the panel's top left empty, and the bottom right.
  EXPECT_EQ(Pixel(shown, scene.plot.x + 4, scene.plot.y + 4), QColor(255, 255, 255));
  EXPECT_EQ(Pixel(shown, scene.plot.x + scene.plot.w - 40, scene.plot.y + scene.plot.h - 4),
            QColor(255, 255, 255));
  // Each day's bar, its volume the day's last record's.
  ASSERT_EQ(scene.bars.size(), 10u);
  for (const SceneRect& bar : scene.bars)
    EXPECT_EQ(Pixel(shown, bar.x + bar.w / 2, bar.y + bar.h - 2), QColor(120, 136, 168));
  EXPECT_GT(scene.bars[9].h, scene.bars[8].h);
  EXPECT_EQ(Pixel(shown, scene.bars[0].x + scene.bars[0].w / 2, scene.bars[0].y - 3),
            QColor(255, 255, 255));
}

TEST_F(ChartViewTest, ThePointerShowsTheNearestRecordsValues) {
  test::FakeServices fakes;
  ChartDialog dialog(
      QStringLiteral("History of ABC"),
      [this](const DateRange& range, int columns, ChartData& data) {
        return LoadTickerChart(test::RealFiles(), path_, "ABC", range, columns, data);
      },
      CalendarDate{2024, 5, 10}, fakes.services);
  ASSERT_TRUE(dialog.showRange(ChartDialog::kAll));
  dialog.resize(900, 600);
  dialog.show();
  ChartView* view = dialog.view();
  const ChartScene& scene = view->scene();
  const ScenePoint third = scene.quote.points[2];
  view->pointAt(third.x + 1);
  EXPECT_EQ(view->pointed(), 2u);
  EXPECT_EQ(FromQString(dialog.valueLabel()->text()), "2024-05-03 4:01PM   13   volume 3000");
  const QImage marked = view->grab().toImage();
  EXPECT_EQ(Pixel(marked, third.x + 4, third.y), QColor(208, 0, 0));
  view->pointAt(scene.plot.x - 10);  // off the panel
  EXPECT_EQ(view->pointed(), static_cast<std::size_t>(-1));
  EXPECT_NE(dialog.valueLabel()->text().indexOf(QStringLiteral("Move the mouse pointer")), -1);

  // The ranges count back from the last day.
  dialog.findChild<QPushButton*>(QStringLiteral("range1"))->click();
  EXPECT_EQ(view->data().records, 11u);
  EXPECT_EQ(view->data().x0, static_cast<double>(DayNumber({2024, 4, 10})));
  test::WriteFile(path_, std::string(kHistoryHeader) + "\n2024-05-10,4:01PM,1,0,0,1,classic\n");
  dialog.findChild<QPushButton*>(QStringLiteral("range0"))->click();
  EXPECT_EQ(view->data().records, 1u);
  test::WriteFile(path_, "edited\n");
  dialog.findChild<QPushButton*>(QStringLiteral("range3"))->click();
  ASSERT_EQ(fakes.messages.shown.size(), 1u);
  EXPECT_NE(fakes.messages.shown[0].text.find("not a price history"), std::string::npos);
  EXPECT_EQ(view->data().records, 1u);  // the chart as it was
}

}  // namespace
}  // namespace pw
