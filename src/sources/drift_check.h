// The check that tells the user when a service changed its layout: each
// of a ticker's stored answers read by the entry that stored it, and what
// keeps it from giving all that entry maps.
#pragma once

#include <string>
#include <string_view>

#include "platform/file_system.h"
#include "sources/source_set.h"

namespace pw {

// Empty when every stored answer of ticker reads whole; else what is wrong,
// the faults apart by "; ": no stored answer, a quote answer that gives no
// row (and why), a mapped field the answer lacks, a feed that does not
// parse. With the classic set, the classic page and its quote row.
std::string CheckTicker(FileSystem& files, const SourceSet& set, const std::string& tickerDir,
                        const std::string& ticker);

}  // namespace pw
