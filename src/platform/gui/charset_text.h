// Text in the character encoding its author declared, for what is shown
// or printed as written (an article's page), beside the program's own
// Windows-1252 conversion in text.h.
#pragma once

#include <QString>
#include <string_view>

namespace pw {

// bytes decoded as label says (an encoding label as pages give it, in
// lower case: "utf-8", "koi8-r", "shift_jis"). Windows-1252, through
// ToQString, stands in for an empty label, for one that no converter of
// this system knows, and for the labels that web browsers read as
// Windows-1252 (iso-8859-1, us-ascii and their aliases). A byte order
// mark of the encoding is not part of the text.
QString DecodeCharset(std::string_view bytes, std::string_view label);

}  // namespace pw
