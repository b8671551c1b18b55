/*
 * Builds two fixed-size boxes, each with plain text and a default OK button that ends the dialog
 * through accept(). Both constructors set the font, derive the units from it, place the children
 * in those units and apply the colours last, once the children exist. Qt deletes the children with
 * the dialog, their parent.
 */
#include "app/gui/message_dialog.h"

#include <QLabel>
#include <QPushButton>

#include "app/gui/pictures.h"
#include "app/version.h"
#include "platform/gui/dialog_units.h"
#include "platform/gui/text.h"

namespace pw {

CMessage::CMessage(const std::string& messageText, QWidget* parent) : QDialog(parent) {
  setWindowTitle(QStringLiteral("Message"));
  setFont(DialogFont());
  // The units come from the font just set; computed before setFont, the size and every place would
  // follow another font.
  DialogUnits u(font());
  setFixedSize(u.size(186, 74));
  text_ = new QLabel(ToQString(messageText), this);
  text_->setObjectName(QStringLiteral("text1050"));
  text_->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
  // Without this QLabel guesses the format, and text such as "<b>" could be taken as markup
  // instead of shown.
  text_->setTextFormat(Qt::PlainText);
  text_->setWordWrap(true);
  Place(text_, u, 5, 6, 175, 42);
  auto* ok = new QPushButton(QStringLiteral("OK"), this);
  ok->setDefault(true);
  Place(ok, u, 69, 55, 50, 14);
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
  ApplyDialogColours(this);
}

CProgDlg::CProgDlg(QWidget* parent) : QDialog(parent) {
  setWindowTitle(QStringLiteral("About Pellwick"));
  setFont(DialogFont());
  DialogUnits u(font());
  setFixedSize(u.size(224, 69));
  auto* icon = new QLabel(this);
  icon->setPixmap(ProgramIconPixmap());
  Place(icon, u, 10, 10, 24, 24);
  auto* text =
      new QLabel(QStringLiteral("Pellwick Version ") + QString::fromLatin1(kProgramVersion) +
                     QStringLiteral("\n"
                                    "Follows stocks by their ticker symbols:\n"
                                    "quote pages, headlines, news and quotes tables."),
                 this);
  text->setObjectName(QStringLiteral("aboutText"));
  text->setTextFormat(Qt::PlainText);
  Place(text, u, 40, 10, 176, 32);
  auto* ok = new QPushButton(QStringLiteral("OK"), this);
  ok->setDefault(true);
  Place(ok, u, 167, 48, 50, 14);
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
  ApplyDialogColours(this);
}

}  // namespace pw
