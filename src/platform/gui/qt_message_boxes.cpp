#include "platform/gui/qt_message_boxes.h"

#include <QApplication>
#include <QMessageBox>

#include "platform/gui/text.h"

namespace pw {

namespace {

QMessageBox::StandardButton Show(QMessageBox::Icon icon, std::string_view text,
                                 QMessageBox::StandardButtons buttons,
                                 QMessageBox::StandardButton defaultButton = QMessageBox::Ok) {
  QMessageBox box(icon, QStringLiteral("Pellwick"), MessageToQString(text), buttons,
                  QApplication::activeWindow());
  box.setDefaultButton(defaultButton);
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
  // Every question asks before something is destroyed (deleted entries,
  // lists left unsaved): Return must not be the answer that destroys it.
  return Show(QMessageBox::Question, text, QMessageBox::Ok | QMessageBox::Cancel,
              QMessageBox::Cancel) == QMessageBox::Ok;
}

}  // namespace pw
