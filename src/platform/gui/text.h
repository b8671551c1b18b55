// The conversions between the program's bytes and the widgets' strings:
// Windows-1252 text (the lists, the pages, the portfolio), whose every
// byte maps to one character and back, and file names, which the system
// keeps in UTF-8. Nothing is rewritten on the way: text that the bytes
// cannot hold is refused, and the caller says why (Cp1252Refusal).
#pragma once

#include <QString>
#include <optional>
#include <string>
#include <string_view>

namespace pw {

QString ToQString(std::string_view cp1252);
// text's Windows-1252 bytes; nothing when a character of it has none.
std::optional<std::string> ToCp1252(const QString& text);
// True when every character of text has a Windows-1252 byte.
bool FitsCp1252(const QString& text);
// The Windows-1252 bytes of text that the program itself put into a
// widget. REQUIRES: FitsCp1252(text); typed text goes through ToCp1252.
std::string FromQString(const QString& text);

// The stop message, in UTF-8, for typed text that is kept in Windows-1252
// and holds characters the code page lacks: subject ("The ticker") holds
// them, keeper ("the ticker list") keeps it, and each of them is named.
std::string Cp1252Refusal(std::string_view subject, std::string_view keeper, const QString& text);

// A path's bytes as the system keeps them (UTF-8), as text for a field;
// nothing when they are not UTF-8, since the field could not give them
// back.
std::optional<QString> PathToQString(std::string_view path);
// The bytes of a typed path: its UTF-8, so that two names are never one
// file. Nothing for text that cannot name a file: one holding a NUL, or
// half of a character pair (which would come back as another name).
std::optional<std::string> PathFromQString(const QString& text);

// A message's text for its box: UTF-8 when the bytes are valid UTF-8 (a
// message that names a file, or a refusal that names characters outside
// Windows-1252), Windows-1252 otherwise. ASCII is the same in both, and
// Windows-1252 text with letters outside ASCII is practically never valid
// UTF-8 (an accented letter would have to be followed by a sign of
// 0x80-0xBF every time).
QString MessageToQString(std::string_view text);

}  // namespace pw
