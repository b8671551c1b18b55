// Drives the headlines filter dialog from widget tests: finds its controls
// and answers it when the ">" command opens it.
#pragma once

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <functional>
#include <string>

#include "app/gui/main_window.h"
#include "extract/gui/news_filter_dialog.h"
#include "platform/gui/text.h"
#include "support/gui/main_window_fixture.h"

namespace pw::test {

inline QLineEdit* FilterField(QDialog* d, int id) {
  return d->findChild<QLineEdit*>(QStringLiteral("edit%1").arg(id));
}
inline QPushButton* FilterButton(QDialog* d, int id) {
  return d->findChild<QPushButton*>(QStringLiteral("button%1").arg(id));
}
inline QCheckBox* AllMessagesBox(QDialog* d) {
  return d->findChild<QCheckBox*>(QStringLiteral("check%1").arg(kIdAllMessages));
}

// Types a date into the fields with "all messages" unchecked.
inline void ChooseDay(QDialog* d, const std::string& day, const std::string& month,
                      const std::string& year) {
  AllMessagesBox(d)->setChecked(false);
  FilterField(d, kIdFilterDay)->setText(ToQString(day));
  FilterField(d, kIdFilterMonth)->setText(ToQString(month));
  FilterField(d, kIdFilterYear)->setText(ToQString(year));
}

inline void PressOk(QDialog* d) {
  FilterButton(d, kIdFilterOk)->click();
}
inline void PressCancel(QDialog* d) {
  FilterButton(d, kIdFilterCancel)->click();
}

// Presses ">" and lets answer handle the filter dialog. answer must close it.
inline void FilterHeadlines(CBrantorDlg& w, std::function<void(QDialog*)> answer) {
  WhenDialogOpens(std::move(answer));
  w.button(kIdFilterHeadlines)->click();
}

inline void FilterAll(CBrantorDlg& w) {
  FilterHeadlines(w, [](QDialog* d) { PressOk(d); });
}

// While alive, cancels every modal dialog that opens and counts them; for
// runs that must not open one.
class DialogWatch {
 public:
  DialogWatch() {
    timer_.setInterval(5);
    QObject::connect(&timer_, &QTimer::timeout, [this] {
      if (auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
        ++opened;
        d->reject();
      }
    });
    timer_.start();
  }
  int opened = 0;

 private:
  QTimer timer_;
};

}  // namespace pw::test
