// Texts shared by several commands.
#pragma once

#include <string>

namespace pw {

// The text for a failed shell request's result code (32 or less).
const char* ShellErrorText(int code);

}  // namespace pw
