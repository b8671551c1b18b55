/*
 * Builds a push button, a static label or a line edit as a child of the dialog and places it in
 * units worked out from the dialog's font at that moment, so the font has to be set before the
 * first call.
 */
#include "portfolio/gui/dialog_controls.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "platform/gui/dialog_units.h"
#include "platform/gui/text.h"

namespace pw {

QPushButton* MakeDialogButton(QWidget* dialog, int id, const char* text, int left, int top,
                              int width, int height) {
  auto* b = new QPushButton(ToQString(text), dialog);
  b->setObjectName(QStringLiteral("button%1").arg(id));
  Place(b, DialogUnits(dialog->font()), left, top, width, height);
  return b;
}

QLabel* MakeDialogLabel(QWidget* dialog, const char* text, int left, int top, int width,
                        int height) {
  auto* l = new QLabel(ToQString(text), dialog);
  // Without this Qt guesses the format, and a text that looks like markup would be rendered as
  // rich text.
  l->setTextFormat(Qt::PlainText);
  l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  Place(l, DialogUnits(dialog->font()), left, top, width, height);
  return l;
}

QLineEdit* MakeDialogEdit(QWidget* dialog, int id, int left, int top, int width, int height) {
  auto* e = new QLineEdit(dialog);
  e->setObjectName(QStringLiteral("edit%1").arg(id));
  Place(e, DialogUnits(dialog->font()), left, top, width, height);
  return e;
}

}  // namespace pw
