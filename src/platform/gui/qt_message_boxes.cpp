#include "platform/gui/qt_message_boxes.h"

#include <QApplication>
#include <QMessageBox>

#include "platform/gui/text.h"

namespace pw {

namespace {

QMessageBox::StandardButton Show(QMessageBox::Icon icon, std::string_view text,
                                 QMessageBox::StandardButtons buttons) {
  QMessageBox box(icon, QStringLiteral("Pellwick"), ToQString(text), buttons,
                  QApplication::activeWindow());
  return static_cast<QMessageBox::StandardButton>(box.exec());
}

}  // namespace

void QtMessageBoxes::stop(std::string_view text) {
  Show(QMessageBox::Critical, text, QMessageBox::Ok);
}

void QtMessageBoxes::information(std::string_view text) {
  Show(QMessageBox::Information, text, QMessageBox::Ok);
}

bool QtMessageBoxes::question(std::string_view text) {
  return Show(QMessageBox::Question, text, QMessageBox::Ok | QMessageBox::Cancel) ==
         QMessageBox::Ok;
}

}  // namespace pw
