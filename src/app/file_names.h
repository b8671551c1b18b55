// Names that come from the user or from list files and end up as file
// names inside one of the data folders.
#pragma once

#include <string>
#include <string_view>

namespace pw {

// True when name can stand for one file inside a folder: not empty, not
// "." or "..", and holding neither '/' nor NUL.
bool IsBareFileName(std::string_view name);

// tickerDir (ending in the separator) + ticker + ".html", the stored quote
// page of a ticker; empty when the ticker cannot name a file there.
std::string TickerPagePath(const std::string& tickerDir, std::string_view ticker);

}  // namespace pw
