/*
 * Builds the chart dialog and connects its parts. A range button calls showRange, which has the
 * loader fill new chart data and hands it to the view; the view reports the pointed sample back to
 * the label. The constructor loads nothing, so the chart is empty until showRange succeeds.
 */
#include "history/gui/chart_dialog.h"

#include <QButtonGroup>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "history/gui/chart_view.h"
#include "platform/gui/dialog_units.h"
#include "platform/gui/text.h"

namespace pw {

namespace {

// Samples kept per range: a screen's width of columns, so that the chart
// draws every record's extremes at any size of the dialog.
constexpr int kLoadColumns = 2048;

const char kPointerHint[] = "Move the mouse pointer over the chart to see its values.";

}  // namespace

ChartDialog::ChartDialog(const QString& title, Loader loader, std::optional<CalendarDate> lastDay,
                         Services& services, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowCloseButtonHint | Qt::WindowMaximizeButtonHint),
      loader_(std::move(loader)),
      lastDay_(lastDay),
      services_(services) {
  setWindowTitle(title);
  auto* layout = new QVBoxLayout(this);
  auto* rangeRow = new QHBoxLayout;
  ranges_ = new QButtonGroup(this);
  const std::pair<Range, const char*> buttons[] = {
      {kOneMonth, "1 month"}, {kThreeMonths, "3 months"}, {kOneYear, "1 year"}, {kAll, "all"}};
  for (const auto& [range, text] : buttons) {
    auto* button = new QPushButton(QString::fromLatin1(text), this);
    button->setObjectName(QStringLiteral("range%1").arg(static_cast<int>(range)));
    button->setCheckable(true);
    // Push buttons in a QDialog are auto-default, so Enter could otherwise press a range.
    button->setAutoDefault(false);
    // The range doubles as the button's id, which idClicked hands back to showRange.
    ranges_->addButton(button, range);
    rangeRow->addWidget(button);
  }
  rangeRow->addStretch();
  layout->addLayout(rangeRow);
  view_ = new ChartView(this);
  view_->resize(kDefaultChartWidth, kDefaultChartHeight);
  layout->addWidget(view_, 1);
  value_ = new QLabel(QString::fromLatin1(kPointerHint), this);
  value_->setObjectName(QStringLiteral("value"));
  layout->addWidget(value_);
  auto* close = new QDialogButtonBox(QDialogButtonBox::Close, this);
  layout->addWidget(close);
  // The Close button has the reject role, so its click arrives as rejected.
  connect(close, &QDialogButtonBox::rejected, this, &QDialog::reject);
  connect(ranges_, &QButtonGroup::idClicked, this,
          [this](int id) { showRange(static_cast<Range>(id)); });
  connect(view_, &ChartView::pointedChanged, this, [this](std::size_t i) { showPointed(i); });
  resize(kDefaultChartWidth + 24, kDefaultChartHeight + 100);
  ApplyDialogColours(this);
}

bool ChartDialog::showRange(Range range) {
  DateRange days;
  // The range's value is the number of months: three back from 2024-05-03 starts at 2024-02-03.
  // Without a last day there is nothing to count from, and all records are asked for.
  if (range != kAll && lastDay_) days.from = AddMonths(*lastDay_, -static_cast<int>(range));
  ChartData chart;
  // Loaded into a separate object, so that a failure leaves the view's data alone.
  if (Status s = loader_(days, kLoadColumns, chart); !s.ok()) {
    services_.messages.stop(s.message());
    return false;
  }
  // Marks the button when code, not a click, chose the range. setChecked does not emit idClicked,
  // so this does not load again.
  if (QAbstractButton* button = ranges_->button(range)) button->setChecked(true);
  view_->setData(std::move(chart));
  return true;
}

void ChartDialog::showPointed(std::size_t index) {
  const std::vector<ChartSample>& samples = view_->data().samples;
  // The index for no sample is the largest size_t, so the bounds check also brings back the hint.
  value_->setText(index < samples.size() ? ToQString(ChartView::SampleText(samples[index]))
                                         : QString::fromLatin1(kPointerHint));
}

}  // namespace pw
