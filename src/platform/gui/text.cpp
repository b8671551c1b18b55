#include "platform/gui/text.h"

#include <array>

namespace pw {

namespace {

// 0x80-0x9F; the undefined bytes map to the C1 control of the same value.
constexpr std::array<char16_t, 32> kHigh = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// The Windows-1252 byte of u, if it has one.
bool ToByte(char16_t u, char& byte) {
  if (u < 0x80 || (u >= 0xA0 && u <= 0xFF)) {
    byte = static_cast<char>(u);
    return true;
  }
  for (std::size_t i = 0; i < kHigh.size(); ++i) {
    if (kHigh[i] == u) {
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
    *d++ = (b >= 0x80 && b < 0xA0) ? QChar(kHigh[b - 0x80]) : QChar(static_cast<char16_t>(b));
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
