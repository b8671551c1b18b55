/*
 * Makes controls through DialogLayout from ids and rectangles in dialog units, then checks their
 * names, parent and geometry. The expected places come from the same DialogUnits object the layout
 * was given, so no pixel sizes of a certain font are written down.
 */
#include "platform/gui/dialog_layout.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

namespace pw {
namespace {

TEST(DialogLayout, ControlsStandAtTheirTemplatePlacesUnderTheirIdsAndMoveTogether) {
  QDialog dialog;
  const DialogUnits units(DialogFont());
  DialogLayout layout(&dialog, units);
  // The controls are made while this table is filled. A name joins the kind and the id, so label
  // 1018 becomes "static1018"; id 0 leaves the control unnamed.
  struct Made {
    QWidget* control;
    const char* name;  // empty: unnamed
    DialogRect rect;
  } made[] = {
      {layout.button(1001, QStringLiteral("Get ..."), {4, 224, 116, 13}),
       "button1001",
       {4, 224, 116, 13}},
      {layout.label(1018, QStringLiteral("Tickerlist:"), {4, 5, 74, 8}),
       "static1018",
       {4, 5, 74, 8}},
      {layout.label(0, QStringLiteral("or"), {9, 44, 73, 8}), "", {9, 44, 73, 8}},
      {layout.list(1032, {4, 14, 117, 107}), "list1032", {4, 14, 117, 107}},
      {layout.edit(1042, {10, 22, 16, 14}), "edit1042", {10, 22, 16, 14}},
      {layout.checkBox(1004, QStringLiteral("all"), {4, 208, 121, 10}),
       "check1004",
       {4, 208, 121, 10}},
  };
  auto* other = new QWidget(&dialog);
  layout.place(other, {331, 274, 65, 24});

  // Going back to (0, 0) after (3, 20) shows that an origin replaces the last one; if they added
  // up, the third round would still be off by (3, 20).
  for (const QPoint origin : {QPoint(0, 0), QPoint(3, 20), QPoint(0, 0)}) {
    layout.setOrigin(origin);
    for (const Made& m : made) {
      SCOPED_TRACE(m.name);
      EXPECT_EQ(m.control->objectName(), QString::fromLatin1(m.name));
      EXPECT_EQ(m.control->parent(), &dialog);
      EXPECT_EQ(
          m.control->geometry(),
          units.rect(m.rect.left, m.rect.top, m.rect.width, m.rect.height).translated(origin));
    }
    // A widget made elsewhere and handed to place() has to move with the rest.
    EXPECT_EQ(other->geometry(), units.rect(331, 274, 65, 24).translated(origin));
  }
}

}  // namespace
}  // namespace pw
