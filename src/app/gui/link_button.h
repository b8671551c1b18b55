// The bitmap link button: one picture each for normal, pressed, focused
// and disabled (the disabled one is the normal picture).
#pragma once

#include <QAbstractButton>
#include <QPixmap>

namespace pw {

class LinkButton : public QAbstractButton {
  Q_OBJECT
 public:
  explicit LinkButton(QWidget* parent);
  void setPictures(const QPixmap& normal, const QPixmap& pressed, const QPixmap& focused,
                   const QPixmap& disabled);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QPixmap normal_, pressed_, focused_, disabled_;
};

}  // namespace pw
