#include "app/gui/add_ticker_dialog.h"

#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>

#include "platform/gui/dialog_layout.h"
#include "platform/gui/text.h"

namespace pw {

CAddTick::CAddTick(std::string& newTickerText, QWidget* parent)
    : QDialog(parent), newTickerText_(newTickerText) {
  setWindowTitle(QStringLiteral("Add ticker"));
  setFont(DialogFont());
  DialogLayout layout(this, DialogUnits(font()));
  setFixedSize(layout.units().size(141, 50));
  // Created in tab order: the edit field takes the focus.
  edit_ = layout.edit(1025, {9, 7, 57, 14});
  ok_ = layout.button(1, QStringLiteral("OK"), {79, 7, 50, 14});
  ok_->setDefault(true);
  cancel_ = layout.button(2, QStringLiteral("Cancel"), {79, 24, 50, 14});
  connect(ok_, &QPushButton::clicked, this, &CAddTick::accept);
  connect(cancel_, &QPushButton::clicked, this, &CAddTick::reject);
  ApplyDialogColours(this);
}

void CAddTick::accept() {
  newTickerText_ = FromQString(edit_->text());
  QDialog::accept();
}

void CAddTick::showEvent(QShowEvent* event) {
  // A new run, not a window coming back from the task bar.
  if (!event->spontaneous()) {
    edit_->clear();
    edit_->setFocus();
  }
  QDialog::showEvent(event);
}

}  // namespace pw
