// CAddTick (template 133): asks for one ticker symbol. OK hands the typed
// text over; Cancel, Esc and the close box leave the hand-over string as
// it was. Every run of the same object starts with an empty field.
#pragma once

#include <QDialog>
#include <string>

class QLineEdit;
class QPushButton;

namespace pw {

class CAddTick : public QDialog {
  Q_OBJECT

 public:
  // newTickerText (the process-wide NewTickerText) must outlive the dialog.
  explicit CAddTick(std::string& newTickerText, QWidget* parent = nullptr);

  QLineEdit* edit() const { return edit_; }
  QPushButton* okButton() const { return ok_; }
  QPushButton* cancelButton() const { return cancel_; }

 public Q_SLOTS:
  // The OK handler: the edit's text into the hand-over string, then OK.
  void accept() override;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  std::string& newTickerText_;
  QLineEdit* edit_;
  QPushButton* ok_;
  QPushButton* cancel_;
};

}  // namespace pw
