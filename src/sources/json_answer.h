// The values of a JSON quote answer that an entry's JSON Pointers
// (RFC 6901) name, found in one pass over the answer with nlohmann-json's
// event parser: no document tree is built, and nesting deeper than
// kJsonDepthLimit is refused before it costs anything.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "platform/status.h"
#include "sources/answer_row.h"
#include "sources/source_set.h"

namespace pw {

// Far deeper than any answer of a quote service.
inline constexpr std::size_t kJsonDepthLimit = 512;

// values[i] is what pointers[i] names: kText for a string, kNumber for a
// number (its literal), kOther for true, false, an object or an array,
// kMissing when the answer has nothing there or null. Fails, saying
// where, for an answer that is no JSON or nests too deep. Where an object
// has a member twice, the last counts.
Status FindJsonValues(std::string_view text, const std::vector<std::string>& pointers,
                      std::vector<AnswerValue>& values);

// The values entry maps for ticker ({ticker} put into its pointers).
Status JsonValues(const SourceEntry& entry, std::string_view ticker, std::string_view text,
                  AnswerValues& values);

}  // namespace pw
