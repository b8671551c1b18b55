// The painted caption of a frameless top-level window: a child widget kept
// at the caption rectangle of its window, painting the cached picture of
// the active or inactive state, and acting as a title bar. It reports what
// the window must do through its signals; it closes and minimizes nothing
// itself. User-interface thread only; owned by its window.
#pragma once

#include <QPoint>
#include <QWidget>

#include "ui/caption_geometry.h"
#include "ui/gui/caption_picture.h"

namespace pw {

class IconDoubleClick;

class CaptionBar : public QWidget {
  Q_OBJECT

 public:
  // window: the top-level window whose caption this is, and its parent.
  explicit CaptionBar(QWidget* window);

  // Which picture shows; repaints only on a change.
  void setActive(bool active);
  bool active() const { return active_; }

  // Draws the state's picture at the bar's own origin; nothing while the
  // window is minimized.
  void PaintCaption(QPainter& painter, bool active);
  // The state's picture for the window as it is now, built when needed.
  const QImage& GetCaptionBitmap(bool active);
  const CaptionPictures& pictures() const { return pictures_; }

  // The sizes of the caption and the frame, those of the classic desktop
  // grown with the window's font (its dialog units) as the screen's dpi
  // makes it larger; taken from the window's font when the bar is made.
  const ClassicMetrics& metrics() const { return look_.metrics; }
  // The bar's place in the window.
  Rect captionRect() const;
  // The elements in bar coordinates.
  CaptionLayout layout() const;

  // The window menu's Move: the pointer goes to the middle of the caption
  // and the window follows it, and the arrow keys, until a click or Return
  // leaves it where it is, or Esc puts it back. Nothing while minimized or
  // while the window moves already.
  void beginMove();
  bool moving() const { return moving_ != Moving::kNo; }

 Q_SIGNALS:
  // The close button, or a double click on the icon.
  void closeRequested();
  void minimizeRequested();
  // A right click on the caption, or a click on its icon: the window menu
  // belongs at globalPos.
  void windowMenuRequested(const QPoint& globalPos);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;

 private:
  void followWindow();
  CaptionPart partAt(QPoint pos) const;
  // Where the window is, as the window system says through a pointer
  // event (the pointer on the screen and in the window), given to Qt when
  // it thinks otherwise: a window manager that puts the window into a
  // frame of its own can leave Qt with the frame's place from before the
  // frame moved, and a move the window system starts from there throws
  // the window by the difference.
  void learnWindowOrigin(const QMouseEvent& event);
  void startDrag(QPoint globalPos);
  void endMove();

  QWidget* window_;
  CaptionPictures pictures_;
  CaptionLook look_;
  bool active_ = true;
  // A button held down, and whether the pointer is still over it.
  CaptionPart pressed_ = CaptionPart::kNone;
  bool pressedInside_ = false;
  // The window moving by the program's own doing: dragged where the
  // window system offers no move, or by the window menu's Move. It stands
  // at moveStartWindow_ plus the pointer's travel from moveStartGlobal_.
  enum class Moving { kNo, kPointer, kMenu };
  Moving moving_ = Moving::kNo;
  QPoint moveStartGlobal_;
  QPoint moveStartWindow_;
  QPoint moveOrigin_;  // where Esc puts it back
  IconDoubleClick* iconClicks_;
};

}  // namespace pw
