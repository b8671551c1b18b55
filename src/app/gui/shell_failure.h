// What a failed shell request shows: the text of its code (the fixed
// table of app/messages.h), or the program's own words where it gave any.
#pragma once

#include <string>

#include "platform/shell.h"

namespace pw {

// Windows-1252 text for a stop message. The program's words come in the
// encoding of the user's locale; a character that Windows-1252 lacks
// becomes '?'.
std::string ShellFailureText(const ShellResult& result);

}  // namespace pw
