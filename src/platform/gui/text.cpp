#include "platform/gui/text.h"

#include "platform/cp1252.h"

namespace pw {

namespace {

// The Windows-1252 byte of u, if it has one.
bool ToByte(char16_t u, char& byte) {
  if (u < 0x80 || (u >= 0xA0 && u <= 0xFF)) {
    byte = static_cast<char>(u);
    return true;
  }
  for (std::size_t i = 0; i < kCp1252High.size(); ++i) {
    if (kCp1252High[i] == u) {
      byte = static_cast<char>(0x80 + i);
      return true;
    }
  }
  return false;
}

}  // namespace

QString ToQString(std::string_view cp1252) {
  QString out;
  out.resize(static_cast<qsizetype>(cp1252.size()));
  QChar* d = out.data();
  for (char c : cp1252) {
    auto b = static_cast<unsigned char>(c);
    *d++ = QChar(Cp1252Char(b));
  }
  return out;
}

std::string FromQString(const QString& text) {
  std::string out;
  out.reserve(static_cast<std::size_t>(text.size()));
  for (qsizetype i = 0; i < text.size(); ++i) {
    const QChar ch = text[i];
    char byte = '?';
    ToByte(ch.unicode(), byte);
    out += byte;
    // A character beyond 16 bits takes two units; it is still one "?".
    if (ch.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) ++i;
  }
  return out;
}

bool FitsCp1252(const QString& text) {
  char byte;
  for (QChar ch : text)
    if (!ToByte(ch.unicode(), byte)) return false;
  return true;
}

}  // namespace pw
