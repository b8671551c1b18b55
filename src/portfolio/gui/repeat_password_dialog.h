// "Repeat password": the password of a new portfolio typed a second time,
// so that a mistyped one is caught before it becomes the key for good.
// One masked field, OK and Cancel. User-interface thread only.
//
// The text stays in the widget, never in copies of ours; the field is
// overwritten and emptied when the dialog goes (WipeSecretField).
#pragma once

#include <QDialog>
#include <QString>

class QLineEdit;
class QPushButton;

namespace pw {

class RepeatPasswordDialog : public QDialog {
  Q_OBJECT

 public:
  enum : int {
    kIdOk = 1,
    kIdCancel = 2,
    kIdPassword = 1035,
  };

  explicit RepeatPasswordDialog(QWidget* parent = nullptr);
  ~RepeatPasswordDialog() override;

  // True when the field holds exactly typed, character for character.
  bool matches(const QString& typed) const;

  QLineEdit* field() const { return password_; }
  QPushButton* button(int id) const;

 private:
  QLineEdit* password_ = nullptr;
  QPushButton* ok_ = nullptr;
  QPushButton* cancel_ = nullptr;
};

}  // namespace pw
