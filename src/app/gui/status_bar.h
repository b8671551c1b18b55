// The main window's status bar: two parts, the first ending at five sixths
// of the client width.
#pragma once

#include <QWidget>

class QLabel;

namespace pw {

class StatusBar : public QWidget {
  Q_OBJECT
 public:
  explicit StatusBar(QWidget* parent);
  // Right edge of part 0 for a client width.
  static int partEdge(int clientWidth) { return clientWidth * 5 / 6; }
  void setPartText(int part, const QString& text);
  QString partText(int part) const;
  QLabel* part(int index) const { return index == 0 ? part0_ : part1_; }

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  QLabel* part0_;
  QLabel* part1_;
};

}  // namespace pw
