/*
 * Puts several kinds of control into a dialog, applies the program's colours and compares the
 * palettes. The surface, static texts and check boxes must change, while buttons, scroll bars,
 * edit fields and list contents must match the application's palette. The controls are made first,
 * so the call has to reach children that are already there.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>

#include "platform/gui/dialog_units.h"

namespace pw {
namespace {

const QColor kSurface(127, 127, 127);
const QColor kText(255, 127, 127);

TEST(DialogColours, OnlyTheSurfaceStaticTextsAndCheckBoxesTakeTheProgramColours) {
  QDialog dialog;
  auto* label = new QLabel(QStringLiteral("static"), &dialog);
  auto* check = new QCheckBox(QStringLiteral("check"), &dialog);
  auto* button = new QPushButton(QStringLiteral("OK"), &dialog);
  auto* list = new QListWidget(&dialog);
  auto* edit = new QLineEdit(&dialog);
  ApplyDialogColours(&dialog);

  EXPECT_EQ(dialog.palette().color(QPalette::Window), kSurface);
  EXPECT_TRUE(dialog.autoFillBackground());
  for (QWidget* w : std::initializer_list<QWidget*>{label, check}) {
    EXPECT_EQ(w->palette().color(QPalette::WindowText), kText) << w->metaObject()->className();
    EXPECT_EQ(w->palette().color(QPalette::Window), kSurface) << w->metaObject()->className();
  }
  // Push buttons and scroll bars keep the system's colours whole; edit
  // fields and list contents keep theirs too.
  const QPalette system = QGuiApplication::palette();
  // In Qt a palette set on a parent passes down to its children, so colouring the dialog alone
  // could tint these as well. The list creates its scroll bars itself, hence they are fetched from
  // it.
  for (QWidget* w : std::initializer_list<QWidget*>{button, list->verticalScrollBar(),
                                                    list->horizontalScrollBar()}) {
    // Light and Dark are included because styles draw the raised edges with them.
    for (QPalette::ColorRole role : {QPalette::Button, QPalette::ButtonText, QPalette::Window,
                                     QPalette::WindowText, QPalette::Light, QPalette::Dark}) {
      EXPECT_EQ(w->palette().color(role), system.color(role))
          << w->metaObject()->className() << " role " << role;
    }
  }
  for (QWidget* w : std::initializer_list<QWidget*>{edit, list}) {
    // Base and Text are the roles used for the contents of such fields.
    EXPECT_EQ(w->palette().color(QPalette::Base), system.color(QPalette::Base));
    EXPECT_EQ(w->palette().color(QPalette::Text), system.color(QPalette::Text));
  }
}

}  // namespace
}  // namespace pw
