/*
 * Converts between Qt's UTF-16 strings and the program's bytes: Windows-1252 for text, the
 * system's file name encoding for paths. ToCp1252 and PathToQString return nullopt rather than
 * change what they are given, while FromQString substitutes. Cp1252Refusal words the message for
 * text that does not fit.
 */
#include "platform/gui/text.h"

#include <QByteArray>
#include <QFile>

#include "platform/cp1252_text.h"

namespace pw {

QString ToQString(std::string_view cp1252) {
  QString out;
  // One byte gives exactly one UTF-16 unit, so the length is known before the loop.
  out.resize(static_cast<qsizetype>(cp1252.size()));
  QChar* d = out.data();
  for (char c : cp1252)
    *d++ = QChar(static_cast<char16_t>(Cp1252Char(static_cast<unsigned char>(c))));
  return out;
}

std::optional<std::string> ToCp1252(const QString& text) {
  std::string out;
  out.reserve(static_cast<std::size_t>(text.size()));
  // A character beyond 16 bits is two surrogates, and neither has a byte.
  for (QChar ch : text) {
    const std::optional<unsigned char> byte = Cp1252Byte(ch.unicode());
    if (!byte) return std::nullopt;
    out += static_cast<char>(*byte);
  }
  return out;
}

bool FitsCp1252(const QString& text) {
  for (QChar ch : text)
    if (!Cp1252Byte(ch.unicode())) return false;
  return true;
}

std::string FromQString(const QString& text) {
  std::string out;
  out.reserve(static_cast<std::size_t>(text.size()));
  for (QChar ch : text) out += static_cast<char>(Cp1252Byte(ch.unicode()).value_or('?'));
  return out;
}

std::string Cp1252Refusal(std::string_view subject, std::string_view keeper, const QString& text) {
  // Half of a character pair comes out of toUtf8() as '?' and so goes
  // unnamed.
  const QByteArray utf8 = text.toUtf8();
  const std::string named = CharactersOutsideCp1252(
      std::string_view(utf8.constData(), static_cast<std::size_t>(utf8.size())));
  std::string message(subject);
  message += " holds characters that ";
  message += keeper;
  message += " cannot keep";
  if (!named.empty()) message += ": " + named;
  message +=
      ".\nOnly Windows-1252 text can be kept there: the letters, digits and signs of Western "
      "European languages.";
  return message;
}

std::optional<QString> PathToQString(std::string_view path) {
  const QByteArray bytes(path.data(), static_cast<qsizetype>(path.size()));
  QString text = QFile::decodeName(bytes);
  // Bytes that fail the round trip, such as a lone 0xFF under UTF-8, would come back naming
  // another file.
  if (QFile::encodeName(text) != bytes) return std::nullopt;
  return text;
}

std::optional<std::string> PathFromQString(const QString& text) {
  // A NUL would end the path early in system calls, and an unpaired surrogate has no faithful
  // encoding.
  if (text.contains(QChar(u'\0')) || !text.isValidUtf16()) return std::nullopt;
  const QByteArray bytes = QFile::encodeName(text);
  return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

QString MessageToQString(std::string_view text) {
  // A lone 0xE9, an accented e in Windows-1252, is not valid UTF-8 and so falls through.
  if (IsValidUtf8(text)) return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
  return ToQString(text);
}

}  // namespace pw
