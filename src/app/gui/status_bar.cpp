/*
 * Shows two framed labels side by side across the whole bar, both starting as "...". No layout
 * manager is used, so resizeEvent alone gives them their places.
 */
#include "app/gui/status_bar.h"

#include <QLabel>

#include "platform/gui/dialog_units.h"

namespace pw {

namespace {

QLabel* MakePart(QWidget* parent) {
  auto* label = new QLabel(QStringLiteral("..."), parent);
  label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  label->setAutoFillBackground(true);
  label->setPalette(QPalette());
  label->setTextFormat(Qt::PlainText);
  return label;
}

}  // namespace

StatusBar::StatusBar(QWidget* parent)
    : QWidget(parent), part0_(MakePart(this)), part1_(MakePart(this)) {
  // A status bar keeps the system's colours, whatever the window's are.
  KeepSystemColours(this);
}

// A part number other than 0 or 1 changes nothing here, and partText answers it with an empty
// string.
void StatusBar::setPartText(int part, const QString& text) {
  if (part == 0) part0_->setText(text);
  if (part == 1) part1_->setText(text);
}

QString StatusBar::partText(int part) const {
  return part == 0 ? part0_->text() : part == 1 ? part1_->text() : QString();
}

void StatusBar::resizeEvent(QResizeEvent*) {
  // The division rounds down and part 1 takes the rest: a width of 100 gives 83 and 17, with no
  // gap.
  const int edge = partEdge(width());
  part0_->setGeometry(0, 0, edge, height());
  part1_->setGeometry(edge, 0, width() - edge, height());
}

}  // namespace pw
