/*
 * The request's own message wins; the code is looked up only when that message is empty, so one
 * text is returned.
 */
#include "app/gui/shell_failure.h"

#include <QByteArray>
#include <QString>

#include "app/messages.h"
#include "platform/gui/text.h"

namespace pw {

std::string ShellFailureText(const ShellResult& result) {
  if (result.message.empty()) return ShellErrorText(result.code);
  return FromQString(QString::fromLocal8Bit(
      QByteArray(result.message.data(), static_cast<qsizetype>(result.message.size()))));
}

}  // namespace pw
