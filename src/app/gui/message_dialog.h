// CMessage (template 151): shows MessageText in four centred lines with an
// OK button; the result of the quote download job goes through it.
#pragma once

#include <QDialog>
#include <string>

class QLabel;

namespace pw {

class CMessage : public QDialog {
  Q_OBJECT
 public:
  explicit CMessage(const std::string& messageText, QWidget* parent = nullptr);
  QLabel* textLabel() const { return text_; }

 private:
  QLabel* text_;
};

// CProgDlg (template 100): the About box.
class CProgDlg : public QDialog {
  Q_OBJECT
 public:
  explicit CProgDlg(QWidget* parent = nullptr);
};

}  // namespace pw
