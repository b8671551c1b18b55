// The one conversion between the program's Windows-1252 bytes and the
// widgets' strings. Every byte maps to one character and back, the five
// bytes that the code page leaves undefined included.
#pragma once

#include <QString>
#include <string>
#include <string_view>

namespace pw {

QString ToQString(std::string_view cp1252);
// Characters outside the code page become '?'.
std::string FromQString(const QString& text);
// True when every character of text has a Windows-1252 byte, so that
// FromQString keeps it.
bool FitsCp1252(const QString& text);

}  // namespace pw
