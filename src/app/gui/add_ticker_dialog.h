// CAddTick (template 133): asks for one ticker symbol. OK hands the typed
// text over in Windows-1252, the ticker list's code page, and refuses a
// text that holds a character outside it, naming the character; Cancel,
// Esc and the close box leave the hand-over string as it was. Every run of
// the same object starts with an empty field.
#pragma once

#include <QDialog>
#include <string>

class QLineEdit;
class QPushButton;

namespace pw {

class MessageBoxes;

class CAddTick : public QDialog {
  Q_OBJECT

 public:
  // newTickerText (the process-wide NewTickerText) and messages must
  // outlive the dialog.
  CAddTick(std::string& newTickerText, MessageBoxes& messages, QWidget* parent = nullptr);

  QLineEdit* edit() const { return edit_; }
  QPushButton* okButton() const { return ok_; }
  QPushButton* cancelButton() const { return cancel_; }

 public Q_SLOTS:
  // The OK handler: the edit's text into the hand-over string, then OK;
  // a text the ticker list cannot keep is refused, and the dialog stays.
  void accept() override;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  std::string& newTickerText_;
  MessageBoxes& messages_;
  QLineEdit* edit_;
  QPushButton* ok_;
  QPushButton* cancel_;
};

}  // namespace pw
