/*
 * Lays out a fixed-size dialog around one edit field, whose text reaches the caller's string only
 * when OK can convert it to Windows-1252. The field is emptied at each show that the program
 * itself asks for, so one object can be run repeatedly.
 */
#include "app/gui/add_ticker_dialog.h"

#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <optional>
#include <utility>

#include "platform/gui/dialog_layout.h"
#include "platform/gui/text.h"
#include "platform/message_boxes.h"

namespace pw {

CAddTick::CAddTick(std::string& newTickerText, MessageBoxes& messages, QWidget* parent)
    : QDialog(parent), newTickerText_(newTickerText), messages_(messages) {
  setWindowTitle(QStringLiteral("Add ticker"));
  setFont(DialogFont());
  DialogLayout layout(this, DialogUnits(font()));
  setFixedSize(layout.units().size(141, 50));
  // Created in tab order: the edit field takes the focus.
  edit_ = layout.edit(1025, {9, 7, 57, 14});
  ok_ = layout.button(1, QStringLiteral("OK"), {79, 7, 50, 14});
  // Enter in the edit field presses the default button, and so passes through the same conversion
  // as a click.
  ok_->setDefault(true);
  cancel_ = layout.button(2, QStringLiteral("Cancel"), {79, 24, 50, 14});
  connect(ok_, &QPushButton::clicked, this, &CAddTick::accept);
  connect(cancel_, &QPushButton::clicked, this, &CAddTick::reject);
  ApplyDialogColours(this);
}

void CAddTick::accept() {
  std::optional<std::string> ticker = ToCp1252(edit_->text());
  if (!ticker) {
    messages_.stop(Cp1252Refusal("The ticker", "the ticker list", edit_->text()));
    return;
  }
  // Stored before QDialog::accept() ends the run, so the caller finds the new text as soon as
  // exec() returns.
  newTickerText_ = std::move(*ticker);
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
