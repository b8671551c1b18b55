#include "portfolio/gui/secret_field.h"

#include <QLineEdit>
#include <algorithm>

namespace pw {

void WipeSecretField(QLineEdit* field) {
  QString text = field->text();
  // A copy of a QString shares its buffer until one of them changes, so
  // text's characters are the field's own, where Qt keeps them. Editing
  // the field instead (a select and type over, setText) may move the text
  // to a new buffer and free the old one as it is. Text without a buffer
  // of its own (capacity 0: none, or a literal) holds no typed secret.
  if (text.capacity() > 0) {
    auto* chars = const_cast<QChar*>(text.constData());
    std::fill(chars, chars + text.size(), QChar(u'\0'));
  }
  text = QString();
  field->clear();
}

}  // namespace pw
