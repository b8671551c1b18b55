#include "sources/source_set.h"

namespace pw {

const SourceEntry* SourceSet::find(AnswerKind kind, std::string_view name) const {
  for (const SourceEntry& entry : entries(kind))
    if (entry.name == name) return &entry;
  return nullptr;
}

}  // namespace pw
