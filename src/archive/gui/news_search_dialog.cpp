/*
 * Builds the fixed-size dialog with its one edit field, and splits typed text into search words.
 * The dialog hands back its text unsplit; the caller passes it to SearchWords once the dialog is
 * accepted.
 */
#include "archive/gui/news_search_dialog.h"

#include <QLineEdit>
#include <QPushButton>

#include "platform/gui/dialog_layout.h"

namespace pw {

NewsSearchDialog::NewsSearchDialog(const QString& words, QWidget* parent) : QDialog(parent) {
  setWindowTitle(QStringLiteral("Search News"));
  setFont(DialogFont());
  DialogLayout layout(this, DialogUnits(font()));
  setFixedSize(layout.units().size(221, 50));
  layout.label(0, QStringLiteral("Words to find in the articles:"), {9, 7, 130, 9});
  // Created in tab order: the edit field takes the focus.
  edit_ = layout.edit(1001, {9, 18, 137, 14});
  edit_->setText(words);
  edit_->selectAll();
  ok_ = layout.button(1, QStringLiteral("OK"), {159, 7, 50, 14});
  ok_->setDefault(true);
  cancel_ = layout.button(2, QStringLiteral("Cancel"), {159, 24, 50, 14});
  connect(ok_, &QPushButton::clicked, this, &NewsSearchDialog::accept);
  connect(cancel_, &QPushButton::clicked, this, &NewsSearchDialog::reject);
  ApplyDialogColours(this);
}

QString NewsSearchDialog::text() const {
  return edit_->text();
}

std::vector<std::string> SearchWords(const QString& text) {
  std::vector<std::string> words;
  QString word;
  bool quoted = false;
  auto finish = [&] {
    // Blank pieces are dropped, so an empty text or a pair of quotes around blanks gives no word.
    if (!word.trimmed().isEmpty()) words.push_back(word.trimmed().toStdString());
    word.clear();
  };
  for (QChar c : text) {
    if (c == QLatin1Char('"')) {
      finish();
      // A quote also ends the word before it: ab"c d"e gives ab, c d and e. An unclosed quote runs
      // to the end of the text.
      quoted = !quoted;
    } else if (c.isSpace() && !quoted) {
      finish();
    } else {
      word += c;
    }
  }
  finish();
  return words;
}

}  // namespace pw
