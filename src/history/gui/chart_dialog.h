// ChartDialog: a price history chart with its range (1 month, 3 months,
// 1 year, all, counted back from the last day with a record) and the
// values under the mouse pointer. It shows what its loader gives for a
// range: a ticker's history (History ...) or a portfolio's total (Value
// over time). User-interface thread only.
#pragma once

#include <QDialog>
#include <functional>
#include <optional>

#include "history/chart_data.h"
#include "platform/services.h"

class QButtonGroup;
class QLabel;

namespace pw {

class ChartView;

class ChartDialog : public QDialog {
  Q_OBJECT

 public:
  // The ranges, by the months they go back; 0 for all.
  enum Range : int { kOneMonth = 1, kThreeMonths = 3, kOneYear = 12, kAll = 0 };
  // Loads a range at the given number of columns; a failure's message is
  // shown.
  using Loader = std::function<Status(const DateRange& range, int columns, ChartData& data)>;

  // lastDay: the last day with a record, which the ranges count back
  // from. REQUIRES: services outlives the dialog.
  ChartDialog(const QString& title, Loader loader, std::optional<CalendarDate> lastDay,
              Services& services, QWidget* parent = nullptr);

  // Shows the range; false when it could not be loaded (the message was
  // shown and the chart stays as it was).
  bool showRange(Range range);
  ChartView* view() const { return view_; }
  QLabel* valueLabel() const { return value_; }

 private:
  void showPointed(std::size_t index);

  Loader loader_;
  std::optional<CalendarDate> lastDay_;
  Services& services_;
  ChartView* view_ = nullptr;
  QLabel* value_ = nullptr;
  QButtonGroup* ranges_ = nullptr;
};

}  // namespace pw
