// The desktop's decoration of a frameless top-level window, painted by the
// program: the classic dialog frame around the client area, the caption
// bar at the top, and whether the caption shows the window as active. The
// window keeps its client area at clientMargins() itself, and acts on the
// bar's signals. User-interface thread only; owned by the window.
#pragma once

#include <QObject>

#include "ui/caption_geometry.h"

class QWidget;

namespace pw {

class CaptionBar;

class CaptionFrame : public QObject {
  Q_OBJECT

 public:
  // Takes the desktop's decoration off window and puts the bar on it.
  // REQUIRES: window is a top-level widget, not yet shown.
  explicit CaptionFrame(QWidget* window);

  CaptionBar* bar() const { return bar_; }
  // How far the window's client area lies inside its edges.
  FrameMargins clientMargins() const;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void paintFrame();
  void followActivation();

  QWidget* window_;
  CaptionBar* bar_;
  // A modal dialog of the program is open over the window.
  bool blocked_ = false;
};

}  // namespace pw
