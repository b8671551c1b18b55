// Text for a manual page in roff (man macros): the escapes that keep the
// program's texts as they are, and the fonts of names and values.
#pragma once

#include <string>
#include <string_view>

namespace pw {

// text as roff text: a backslash as \e, every '-' of a word that begins
// with one as \- (so that an option is copied as typed, and never broken
// at its hyphens), and a '.' or '\'' that would begin a line behind \&.
// Its lines ('\n') joined by blanks. REQUIRES: ASCII.
std::string RoffText(std::string_view text);

// \fBtext\fR and \fItext\fR, escaped as RoffText.
std::string RoffBold(std::string_view text);
std::string RoffItalic(std::string_view text);

}  // namespace pw
