/*
 * Each maker creates a control as a child of the dialog, names it and passes it to place(), which
 * records the rectangle in dialog units and sets the pixel geometry through put(). setOrigin()
 * runs put() again over the same records, so a move starts from the template units and rounding
 * errors never add up.
 */
#include "platform/gui/dialog_layout.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

namespace pw {

namespace {

QString Name(const char* kind, int id) {
  return QString::fromLatin1(kind) + QString::number(id);
}

}  // namespace

QPushButton* DialogLayout::button(int id, const QString& text, DialogRect rect) {
  auto* b = new QPushButton(text, dialog_);
  b->setObjectName(Name("button", id));
  place(b, rect);
  return b;
}

QLabel* DialogLayout::label(int id, const QString& text, DialogRect rect, Qt::Alignment align) {
  auto* l = new QLabel(text, dialog_);
  // Otherwise Qt would guess the format and could read a text with tags as rich text.
  l->setTextFormat(Qt::PlainText);
  l->setAlignment(align | Qt::AlignTop);
  if (id != 0) l->setObjectName(Name("static", id));
  place(l, rect);
  return l;
}

QListWidget* DialogLayout::list(int id, DialogRect rect) {
  auto* list = new QListWidget(dialog_);
  list->setObjectName(Name("list", id));
  place(list, rect);
  return list;
}

QLineEdit* DialogLayout::edit(int id, DialogRect rect) {
  auto* field = new QLineEdit(dialog_);
  field->setObjectName(Name("edit", id));
  place(field, rect);
  return field;
}

QCheckBox* DialogLayout::checkBox(int id, const QString& text, DialogRect rect) {
  auto* box = new QCheckBox(text, dialog_);
  box->setObjectName(Name("check", id));
  place(box, rect);
  return box;
}

void DialogLayout::place(QWidget* control, DialogRect rect) {
  placed_.emplace_back(control, rect);
  put(control, rect);
}

void DialogLayout::setOrigin(QPoint origin) {
  origin_ = origin;
  // The entries are QPointers, which turn null when a control is deleted; those are skipped.
  for (const auto& [control, rect] : placed_)
    if (control) put(control, rect);
}

// The pixel origin is added after the conversion, so it shifts a control without changing its
// size.
void DialogLayout::put(QWidget* control, DialogRect rect) const {
  control->setGeometry(
      units_.rect(rect.left, rect.top, rect.width, rect.height).translated(origin_));
}

}  // namespace pw
