// The controls of a dialog template: each made at its template place in
// dialog units, and named by its kind and template id ("button1001",
// "static1018", "list1032", "edit1042", "check1004") so that tests find
// them. The dialog owns the controls; the layout keeps every place, so
// that moving the client area (below a caption the dialog paints, say)
// moves all of them with one call. User-interface thread only.
#pragma once

#include <QPoint>
#include <QPointer>
#include <QString>
#include <utility>
#include <vector>

#include "platform/gui/dialog_units.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QWidget;

namespace pw {

// A template rectangle, in dialog units.
struct DialogRect {
  int left = 0;
  int top = 0;
  int width = 0;
  int height = 0;
};

class DialogLayout {
 public:
  // REQUIRES: dialog outlives the layout.
  DialogLayout(QWidget* dialog, const DialogUnits& units) : dialog_(dialog), units_(units) {}

  const DialogUnits& units() const { return units_; }

  QPushButton* button(int id, const QString& text, DialogRect rect);
  // Plain text from the top of its place; id 0 for a text no one refers to
  // (it gets no name).
  QLabel* label(int id, const QString& text, DialogRect rect, Qt::Alignment align = Qt::AlignLeft);
  QListWidget* list(int id, DialogRect rect);
  QLineEdit* edit(int id, DialogRect rect);
  QCheckBox* checkBox(int id, const QString& text, DialogRect rect);
  // A control made elsewhere (a picture button, a progress bar), at rect.
  void place(QWidget* control, DialogRect rect);

  // Where the template's origin lies in the dialog, in pixels: every
  // control is placed again.
  void setOrigin(QPoint origin);

 private:
  void put(QWidget* control, DialogRect rect) const;

  QWidget* dialog_;
  DialogUnits units_;
  QPoint origin_;
  std::vector<std::pair<QPointer<QWidget>, DialogRect>> placed_;
};

}  // namespace pw
