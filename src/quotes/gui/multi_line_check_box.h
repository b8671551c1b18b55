// A check box whose text wraps onto several lines inside its own width,
// as the dialog templates' multi-line check boxes do.
#pragma once

#include <QCheckBox>

namespace pw {

class MultiLineCheckBox : public QCheckBox {
  Q_OBJECT

 public:
  explicit MultiLineCheckBox(const QString& text, QWidget* parent = nullptr);

 protected:
  void paintEvent(QPaintEvent* event) override;
  // The whole box toggles, the wrapped text included.
  bool hitButton(const QPoint& pos) const override;
};

}  // namespace pw
