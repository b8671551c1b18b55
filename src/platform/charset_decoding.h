// Bytes in the character encoding a page declares, as UTF-8: for the logic
// that reads pages without Qt (the news search index). Pure functions; any
// thread.
#pragma once

#include <string>
#include <string_view>

namespace pw {

// True for an empty label and for the labels that web browsers read as
// Windows-1252: iso-8859-1, us-ascii and their aliases (the Encoding
// Standard's list). label in ASCII lower case, as DeclaredCharset gives it.
bool IsWindows1252Label(std::string_view label);

// bytes decoded as label says ("utf-8", "koi8-r", "shift_jis", ...), as
// UTF-8. Windows-1252 stands in for the labels above and for one that no
// converter of this system knows. A byte order mark of the encoding is not
// part of the text; a byte sequence the encoding does not allow becomes
// U+FFFD, so the result is always valid UTF-8.
std::string DecodeToUtf8(std::string_view bytes, std::string_view label);



}  // namespace pw
