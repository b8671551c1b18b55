// CNewsDlg (template 131), the headlines filter conditions: every headline
// ("all messages") or only those of one day. OK leaves the choice in
// HeadlineFilter; Cancel, Esc and the close box leave it as it was.
#pragma once

#include <QDialog>
#include <string>

#include "platform/clock.h"

class QCheckBox;
class QLineEdit;

namespace pw {

// Control ids of template 131.
enum NewsFilterControlId : int {
  kIdFilterOk = 1,
  kIdFilterCancel = 2,
  kIdAllMessages = 1014,
  kIdFilterDay = 1042,
  kIdFilterMonth = 1043,
  kIdFilterYear = 1044,
};

class CNewsDlg : public QDialog {
  Q_OBJECT

 public:
  // REQUIRES: headlineFilter and clock outlive the dialog. A new dialog is
  // made for every run, so it always opens with today's date.
  CNewsDlg(std::string& headlineFilter, const Clock& clock, QWidget* parent = nullptr);

  // The Ok button: sets HeadlineFilter and closes with OK, or, for a date
  // that is refused, does nothing at all (no message, fields kept).
  void OnOK();

  QLineEdit* dayField() const { return day_; }
  QLineEdit* monthField() const { return month_; }
  QLineEdit* yearField() const { return year_; }
  QCheckBox* allMessagesBox() const { return allMessages_; }

 private:
  void OnInitDialog();

  std::string& headlineFilter_;
  const Clock& clock_;
  LocalDateTime reference_;  // taken at initialisation; bounds the year

  QLineEdit* day_ = nullptr;
  QLineEdit* month_ = nullptr;
  QLineEdit* year_ = nullptr;
  QCheckBox* allMessages_ = nullptr;
};

}  // namespace pw
