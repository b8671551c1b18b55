// UTF-8 text of today's answers (JSON, feeds, CSV) as the Windows-1252
// bytes every list and table of the program keeps; the conversion itself
// is platform/cp1252_text.h's AppendUtf8AsCp1252.
#pragma once

#include <string>
#include <string_view>

namespace pw {

// The bytes of utf8 with runs of white space (blank, tab, CR, LF) made one
// blank and none at either end, then in Windows-1252 as AppendUtf8AsCp1252
// makes it; control characters become blanks first.
std::string CleanCp1252Text(std::string_view utf8);

}  // namespace pw
