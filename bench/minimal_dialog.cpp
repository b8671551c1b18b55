// The start-up benchmark's peer: the smallest Qt program with a window
// like ours, a dialog with a list box and five buttons. It reports its
// first paint the way pellwick-window does, through the same code.
#include <QApplication>
#include <QDialog>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/gui/first_paint_report.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  pw::ReportFirstPaint();
  QDialog dialog;
  dialog.setWindowTitle(QStringLiteral("Minimal"));
  auto* column = new QVBoxLayout(&dialog);
  column->addWidget(new QListWidget(&dialog));
  auto* row = new QHBoxLayout;
  for (const char* text : {"One", "Two", "Three", "Four", "Five"})
    row->addWidget(new QPushButton(QString::fromLatin1(text), &dialog));
  column->addLayout(row);
  return dialog.exec();
}
