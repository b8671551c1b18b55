// UTF-8 text of today's answers (JSON, feeds, CSV) as the Windows-1252
// bytes every list and table of the program keeps, and those bytes as
// UTF-8 again for the records scripts read.
#pragma once

#include <string>
#include <string_view>

namespace pw {

// Appends utf8 to out in Windows-1252: a character the code page lacks,
// and every byte that is not part of a well-formed UTF-8 character,
// becomes '?'.
void AppendAsCp1252(std::string& out, std::string_view utf8);

// The bytes of utf8 with runs of white space (blank, tab, CR, LF) made one
// blank and none at either end, then in Windows-1252; control characters
// become blanks first.
std::string CleanCp1252Text(std::string_view utf8);

// Appends Windows-1252 bytes to out as UTF-8. Every byte is a character:
// the five the code page leaves undefined become the control characters
// of their values (U+0081 ...), so nothing is lost.
void AppendCp1252AsUtf8(std::string& out, std::string_view cp1252);

}  // namespace pw
