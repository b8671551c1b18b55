// The names of the temporaries that replacements are written under:
// <target>.tmp and eight lower-case hex digits, beside the target.
#pragma once

#include <string>
#include <string_view>

namespace pw {

// A fresh temporary name for target (a path or a bare name).
std::string TemporaryNameFor(const std::string& target);

// The target name of a temporary's name; empty when name is none.
std::string_view TemporaryTarget(std::string_view name);

}  // namespace pw
