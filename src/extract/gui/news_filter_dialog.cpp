/*
 * Runs a modal form that turns a typed day, or a tick for everything, into the filter string the
 * caller lent it. The constructor builds the controls and then fills them from the clock; OK
 * converts the fields to Windows-1252 and lets AcceptFilterDialog judge them. Only an accepted
 * result is written through the reference, so a refused date or Cancel leaves the caller's string
 * untouched.
 */
#include "extract/gui/news_filter_dialog.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <limits>
#include <optional>

#include "extract/date_filter.h"
#include "platform/gui/dialog_layout.h"
#include "platform/gui/text.h"

namespace pw {

namespace {

QLineEdit* MakeField(DialogLayout& layout, int id, DialogRect rect) {
  QLineEdit* field = layout.edit(id, rect);
  // No length limit; a QLineEdit scrolls its text sideways by itself.
  field->setMaxLength(std::numeric_limits<int>::max());
  return field;
}

}  // namespace

CNewsDlg::CNewsDlg(std::string& headlineFilter, const Clock& clock, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowCloseButtonHint),
      headlineFilter_(headlineFilter),
      clock_(clock) {
  setObjectName(QStringLiteral("dialog131"));
  setWindowTitle(QStringLiteral("Headlines - Filter - conditions"));
  // Must precede the layout: the units that scale every rectangle below are taken from font().
  setFont(DialogFont());
  DialogLayout layout(this, DialogUnits(font()));
  setFixedSize(layout.units().size(186, 82));

  // Created in the template's order, which Qt takes as the tab order.
  QPushButton* ok = layout.button(kIdFilterOk, QStringLiteral("Ok"), {129, 7, 50, 14});
  ok->setDefault(true);
  QPushButton* cancel = layout.button(kIdFilterCancel, QStringLiteral("Cancel"), {129, 24, 50, 14});
  day_ = MakeField(layout, kIdFilterDay, {10, 22, 16, 14});
  month_ = MakeField(layout, kIdFilterMonth, {36, 22, 16, 14});
  year_ = MakeField(layout, kIdFilterYear, {62, 22, 26, 14});
  layout.label(0, QStringLiteral("Day:      Month:  Year:"), {10, 10, 72, 8});
  layout.label(0, QStringLiteral("or"), {9, 44, 73, 8});
  allMessages_ = layout.checkBox(kIdAllMessages, QStringLiteral("all messages"), {9, 62, 168, 10});

  connect(ok, &QPushButton::clicked, this, [this] { OnOK(); });
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  ApplyDialogColours(this);

  // Comes last because it writes through the field pointers set above.
  OnInitDialog();
}

void CNewsDlg::OnInitDialog() {
  // Kept for OnOK, so that a dialog left open past midnight is still judged by the day it was
  // filled with.
  reference_ = clock_.now();
  const DateFieldTexts fields = InitialDateFields(reference_);
  day_->setText(ToQString(fields.day));
  month_->setText(ToQString(fields.month));
  year_->setText(ToQString(fields.year));
  // Ticked whatever filter was set before; a typed date counts only once the box is cleared.
  allMessages_->setChecked(true);
}

void CNewsDlg::OnOK() {
  const bool all = allMessages_->isChecked();
  const std::optional<std::string> day = ToCp1252(day_->text());
  const std::optional<std::string> month = ToCp1252(month_->text());
  const std::optional<std::string> year = ToCp1252(year_->text());
  // A refused date is not reported: the button waits for a valid entry. A
  // character outside Windows-1252 is no digit, so such a date is refused.
  if (!all && (!day || !month || !year)) return;
  std::optional<std::string> filter =
      AcceptFilterDialog(all, day.value_or(std::string()), month.value_or(std::string()),
                         year.value_or(std::string()), reference_);
  if (!filter) return;
  headlineFilter_ = std::move(*filter);
  accept();
}

}  // namespace pw
