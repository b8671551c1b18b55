// Windows-1252, the program's text, and the Unicode characters it stands
// for: the code page's one table, and the UTF-8 in which the system keeps
// file names and a terminal shows text. Every byte is one character (the
// five bytes the code page leaves undefined are the C1 controls of the
// same value), so Windows-1252 to UTF-8 never fails and never makes two
// texts one; the other way refuses what the code page cannot hold instead
// of rewriting it. Pure functions; any thread.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace pw {

// The character of a Windows-1252 byte.
char32_t Cp1252Char(unsigned char byte);
// The Windows-1252 byte of c; nothing when the code page has none.
std::optional<unsigned char> Cp1252Byte(char32_t c);

std::string Cp1252ToUtf8(std::string_view cp1252);
// Nothing when utf8 is not valid UTF-8 or holds a character that has no
// Windows-1252 byte.
std::optional<std::string> Utf8ToCp1252(std::string_view utf8);

// Appends utf8 to out in Windows-1252, for outside text that is kept
// whatever it holds: a character the code page lacks, a C1 control (no
// text, though five of them have a byte), and each byte that is not part of
// a well-formed UTF-8 character become '?'.
void AppendUtf8AsCp1252(std::string& out, std::string_view utf8);

// Strict UTF-8: no overlong forms, no surrogates, nothing past U+10FFFF.
bool IsValidUtf8(std::string_view text);

// For a message that refuses utf8: each character of it without a
// Windows-1252 byte, once, in the order they first come, in quotes and
// with its code, as in "Ж" (U+0416), "у" (U+0443); UTF-8. Empty when every
// character fits. REQUIRES: IsValidUtf8(utf8).
std::string CharactersOutsideCp1252(std::string_view utf8);

}  // namespace pw
