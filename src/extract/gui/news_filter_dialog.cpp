#include "extract/gui/news_filter_dialog.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <limits>
#include <optional>

#include "extract/date_filter.h"
#include "platform/gui/dialog_units.h"
#include "platform/gui/text.h"

namespace pw {

namespace {

QLineEdit* MakeField(QWidget* parent, const DialogUnits& u, int id, int x, int y, int w, int h) {
  auto* field = new QLineEdit(parent);
  field->setObjectName(QStringLiteral("edit%1").arg(id));
  // No length limit; a QLineEdit scrolls its text sideways by itself.
  field->setMaxLength(std::numeric_limits<int>::max());
  Place(field, u, x, y, w, h);
  return field;
}

QPushButton* MakeButton(QWidget* parent, const DialogUnits& u, int id, const QString& text, int x,
                        int y, int w, int h) {
  auto* b = new QPushButton(text, parent);
  b->setObjectName(QStringLiteral("button%1").arg(id));
  Place(b, u, x, y, w, h);
  return b;
}

void MakeLabel(QWidget* parent, const DialogUnits& u, const QString& text, int x, int y, int w,
               int h) {
  auto* l = new QLabel(text, parent);
  l->setTextFormat(Qt::PlainText);
  l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  Place(l, u, x, y, w, h);
}

}  // namespace

CNewsDlg::CNewsDlg(std::string& headlineFilter, const Clock& clock, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowCloseButtonHint),
      headlineFilter_(headlineFilter),
      clock_(clock) {
  setObjectName(QStringLiteral("dialog131"));
  setWindowTitle(QStringLiteral("Headlines - Filter - conditions"));
  setFont(DialogFont());
  const DialogUnits u(font());
  setFixedSize(u.size(186, 82));

  // Created in the template's order, which Qt takes as the tab order.
  QPushButton* ok = MakeButton(this, u, kIdFilterOk, QStringLiteral("Ok"), 129, 7, 50, 14);
  ok->setDefault(true);
  QPushButton* cancel =
      MakeButton(this, u, kIdFilterCancel, QStringLiteral("Cancel"), 129, 24, 50, 14);
  day_ = MakeField(this, u, kIdFilterDay, 10, 22, 16, 14);
  month_ = MakeField(this, u, kIdFilterMonth, 36, 22, 16, 14);
  year_ = MakeField(this, u, kIdFilterYear, 62, 22, 26, 14);
  MakeLabel(this, u, QStringLiteral("Day:      Month:  Year:"), 10, 10, 72, 8);
  MakeLabel(this, u, QStringLiteral("or"), 9, 44, 73, 8);
  allMessages_ = new QCheckBox(QStringLiteral("all messages"), this);
  allMessages_->setObjectName(QStringLiteral("check%1").arg(kIdAllMessages));
  Place(allMessages_, u, 9, 62, 168, 10);

  connect(ok, &QPushButton::clicked, this, [this] { OnOK(); });
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  ApplyDialogColours(this);

  OnInitDialog();
}

void CNewsDlg::OnInitDialog() {
  reference_ = clock_.now();
  const DateFieldTexts fields = InitialDateFields(reference_);
  day_->setText(ToQString(fields.day));
  month_->setText(ToQString(fields.month));
  year_->setText(ToQString(fields.year));
  allMessages_->setChecked(true);
}

void CNewsDlg::OnOK() {
  std::optional<std::string> filter =
      AcceptFilterDialog(allMessages_->isChecked(), FromQString(day_->text()),
                         FromQString(month_->text()), FromQString(year_->text()), reference_);
  // A refused date is not reported: the button waits for a valid entry.
  if (!filter) return;
  headlineFilter_ = std::move(*filter);
  accept();
}

}  // namespace pw
