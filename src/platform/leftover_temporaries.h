// The leftovers of rewrites that never finished (a kill, a power failure).
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/file_system.h"

namespace pw {

// Removes the plain files in dir named exactly as replacements name their
// temporaries, <target>.tmp and eight lower-case hex digits, whose target
// name ours() accepts and that no writer is still writing. Nothing else is
// touched, a link or a folder of such a name neither. Returns how many
// went; a folder that cannot be listed gives 0.
// The targets of those that went are added to removedTargets when given.
int RemoveLeftoverTemporaries(FileSystem& files, const std::string& dir,
                              const std::function<bool(std::string_view target)>& ours,
                              std::vector<std::string>* removedTargets = nullptr);

}  // namespace pw
