// The main of every widget test: one QApplication for the whole run.
#include <gtest/gtest.h>

#include <QApplication>

#include "platform/gui/classic_style.h"

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  // Widget tests never need a display, also when listed by the build.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  // The controls look as they do in the program.
  pw::UseClassicStyle();
  return RUN_ALL_TESTS();
}
