#include "app/gui/link_button.h"

#include <QPainter>

namespace pw {

LinkButton::LinkButton(QWidget* parent) : QAbstractButton(parent) {
  setFocusPolicy(Qt::StrongFocus);
  setCursor(Qt::PointingHandCursor);
}

void LinkButton::setPictures(const QPixmap& normal, const QPixmap& pressed, const QPixmap& focused,
                             const QPixmap& disabled) {
  normal_ = normal;
  pressed_ = pressed;
  focused_ = focused;
  disabled_ = disabled;
  update();
}

void LinkButton::paintEvent(QPaintEvent*) {
  const QPixmap& picture = !isEnabled() ? disabled_
                           : isDown()   ? pressed_
                           : hasFocus() ? focused_
                                        : normal_;
  QPainter painter(this);
  // The button keeps its template size; the picture is drawn at its own
  // size from the top-left corner, as a bitmap button does.
  painter.drawPixmap(0, 0, picture);
}

}  // namespace pw
