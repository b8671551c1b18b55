/*
 * Asks for a password once more in a masked field and compares it with the first one. The caller
 * runs exec() and, on Accepted, calls matches() while the dialog still exists, because the typed
 * text is held only in the field.
 */
#include "portfolio/gui/repeat_password_dialog.h"

#include <QLineEdit>
#include <QPushButton>

#include "platform/gui/dialog_layout.h"
#include "portfolio/gui/secret_field.h"
#include "portfolio/portfolio_texts.h"

namespace pw {

RepeatPasswordDialog::RepeatPasswordDialog(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowCloseButtonHint) {
  setWindowTitle(QString::fromLatin1(kRepeatPasswordCaption));
  setFont(DialogFont());
  DialogLayout layout(this, DialogUnits(font()));
  setFixedSize(layout.units().size(160, 48));
  layout.label(0, QStringLiteral("Password:"), {7, 9, 40, 8});
  password_ = layout.edit(kIdPassword, {50, 7, 103, 12});
  password_->setEchoMode(QLineEdit::Password);
  ok_ = layout.button(kIdOk, QStringLiteral("OK"), {47, 27, 50, 14});
  ok_->setDefault(true);
  cancel_ = layout.button(kIdCancel, QStringLiteral("Cancel"), {103, 27, 50, 14});
  connect(ok_, &QPushButton::clicked, this, &RepeatPasswordDialog::accept);
  connect(cancel_, &QPushButton::clicked, this, &RepeatPasswordDialog::reject);
  ApplyDialogColours(this);
  password_->setFocus();
}

RepeatPasswordDialog::~RepeatPasswordDialog() {
  // The field is still alive here: Qt deletes child widgets in the base class destructor, which
  // runs after this body.
  WipeSecretField(password_);
}

bool RepeatPasswordDialog::matches(const QString& typed) const {
  // Nothing is trimmed or case-folded: "abc" and "abc " differ, and two empty texts match.
  return password_->text() == typed;
}

QPushButton* RepeatPasswordDialog::button(int id) const {
  return id == kIdOk ? ok_ : id == kIdCancel ? cancel_ : nullptr;
}

}  // namespace pw
