/*
 * Lists a folder's temporaries, lets the caller's ours() choose by target name, and counts the
 * files that removeUnlessInUse() reports gone.
 */
#include "platform/leftover_temporaries.h"

#include <vector>

#include "platform/temporary_name.h"

namespace pw {

int RemoveLeftoverTemporaries(FileSystem& files, const std::string& dir,
                              const std::function<bool(std::string_view target)>& ours,
                              std::vector<std::string>* removedTargets) {
  std::vector<std::string> names;
  auto isTemporary = [](std::string_view name) { return !TemporaryTarget(name).empty(); };
  if (!files.listFolder(dir, names, isTemporary).ok()) return 0;
  std::string folder = dir;
  // An empty dir gets no separator, which would turn a relative name into one under the root.
  if (!folder.empty() && folder.back() != kPathSeparator) folder += kPathSeparator;
  int removed = 0;
  for (const std::string& name : names) {
    const std::string_view target = TemporaryTarget(name);
    if (target.empty() || !ours(target)) continue;
    // A file that stays is neither counted nor listed, and the loop goes on.
    if (!files.removeUnlessInUse(folder + name)) continue;
    ++removed;
    if (removedTargets) removedTargets->emplace_back(target);
  }
  return removed;
}

}  // namespace pw
