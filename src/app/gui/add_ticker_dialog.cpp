#include "app/gui/add_ticker_dialog.h"

#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>

#include "platform/gui/dialog_units.h"
#include "platform/gui/text.h"

namespace pw {

CAddTick::CAddTick(std::string& newTickerText, QWidget* parent)
    : QDialog(parent), newTickerText_(newTickerText) {
  setWindowTitle(QStringLiteral("Add ticker"));
  setFont(DialogFont());
  DialogUnits u(font());
  setFixedSize(u.size(141, 50));
  // Created in tab order: the edit field takes the focus.
  edit_ = new QLineEdit(this);
  edit_->setObjectName(QStringLiteral("edit1025"));
  Place(edit_, u, 9, 7, 57, 14);
  ok_ = new QPushButton(QStringLiteral("OK"), this);
  ok_->setObjectName(QStringLiteral("button1"));
  ok_->setDefault(true);
  Place(ok_, u, 79, 7, 50, 14);
  cancel_ = new QPushButton(QStringLiteral("Cancel"), this);
  cancel_->setObjectName(QStringLiteral("button2"));
  Place(cancel_, u, 79, 24, 50, 14);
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
