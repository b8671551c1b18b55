// "Search News": asks for the words to look for in the stored articles.
// OK takes the words as typed; a text in double quotes is one phrase.
// User-interface thread only.
#pragma once

#include <QDialog>
#include <QString>
#include <string>
#include <vector>

class QLineEdit;
class QPushButton;

namespace pw {

class NewsSearchDialog : public QDialog {
  Q_OBJECT

 public:
  // words is offered in the field, selected, so that typing replaces it.
  explicit NewsSearchDialog(const QString& words, QWidget* parent = nullptr);

  QLineEdit* edit() const { return edit_; }
  QPushButton* okButton() const { return ok_; }
  QPushButton* cancelButton() const { return cancel_; }
  QString text() const;

 private:
  QLineEdit* edit_;
  QPushButton* ok_;
  QPushButton* cancel_;
};

// The words of text (UTF-8): split at blanks, a part in double quotes kept
// together as one phrase.
std::vector<std::string> SearchWords(const QString& text);

}  // namespace pw
