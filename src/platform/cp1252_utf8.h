// Windows-1252 bytes as UTF-8, for the peers that take only UTF-8 (the
// session bus). Every byte maps to one character, the five bytes the code
// page leaves undefined to the C1 controls of the same value, as the
// widgets' conversion (platform/gui/text.h) maps them.
#pragma once

#include <string>
#include <string_view>

namespace pw {

std::string Cp1252ToUtf8(std::string_view cp1252);

}  // namespace pw
