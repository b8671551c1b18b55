// The second click of a double click on the caption's icon, wherever Qt
// delivers it: to the window menu that the first click opened, which would
// close on it and drop it (as under X11), or to the caption itself. Armed
// by the first click, it looks at the application's next mouse press and
// takes it when it falls on the icon soon enough. User-interface thread
// only; owned by the caption.
#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QRect>
#include <functional>

namespace pw {

class IconDoubleClick : public QObject {
  Q_OBJECT

 public:
  // iconOnScreen: where the icon is, in screen coordinates, asked at the
  // second press.
  IconDoubleClick(QObject* parent, std::function<QRect()> iconOnScreen);

  // The first click: the next press makes it a double click or not.
  void arm();

 Q_SIGNALS:
  // The second click came; a popup it fell on has been closed.
  void doubleClicked();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void disarm();

  std::function<QRect()> iconOnScreen_;
  QElapsedTimer sinceFirst_;  // valid while armed
};

}  // namespace pw
