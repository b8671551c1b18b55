/*
 * Paints the check box in separate steps, the box through the style and the label as wrapped text
 * beside it, and accepts clicks anywhere in the widget.
 */
#include "quotes/gui/multi_line_check_box.h"

#include <QStyleOptionButton>
#include <QStyleOptionFocusRect>
#include <QStylePainter>

namespace pw {

MultiLineCheckBox::MultiLineCheckBox(const QString& text, QWidget* parent)
    : QCheckBox(text, parent) {}

void MultiLineCheckBox::paintEvent(QPaintEvent* /*event*/) {
  QStylePainter painter(this);
  QStyleOptionButton option;
  initStyleOption(&option);
  const QString label = option.text;
  // The style would draw the text on one line; it only draws the box here.
  option.text.clear();
  // A copy, so that option keeps the whole widget's rectangle for the style queries.
  QStyleOptionButton indicator = option;
  indicator.rect = style()->subElementRect(QStyle::SE_CheckBoxIndicator, &option, this);
  painter.drawPrimitive(QStyle::PE_IndicatorCheckBox, indicator);

  const int gap = style()->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, &option, this);
  QRect textRect = rect();
  // right() is the last pixel inside the box, hence the 1: a box from 0 to 12 with a gap of 6 puts
  // the text at 19.
  textRect.setLeft(indicator.rect.right() + 1 + gap);
  style()->drawItemText(&painter, textRect,
                        Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap | Qt::TextShowMnemonic,
                        palette(), isEnabled(), label, QPalette::WindowText);
  if (hasFocus()) {
    QStyleOptionFocusRect focus;
    focus.initFrom(this);
    focus.rect = textRect;
    painter.drawPrimitive(QStyle::PE_FrameFocusRect, focus);
  }
}

bool MultiLineCheckBox::hitButton(const QPoint& pos) const {
  return rect().contains(pos);
}

}  // namespace pw
