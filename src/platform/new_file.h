// Creation of an empty file that must not replace anything.
#pragma once

#include <string>

#include "platform/status.h"

namespace pw {

// Creates an empty file at path; fails, naming path, when anything is
// there already (a link included) or the folder cannot take it.
Status CreateNewFile(const std::string& path);

}  // namespace pw
