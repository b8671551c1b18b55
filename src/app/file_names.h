// Names that come from the user or from list files and end up as file
// names inside one of the data folders, and the folder of a chosen path.
#pragma once

#include <string>
#include <string_view>

namespace pw {

// True when name can stand for one file inside a folder: not empty, not
// "." or "..", and holding neither '/' nor NUL.
bool IsBareFileName(std::string_view name);

// The file name of a ticker's files (without ".html"): the ticker is
// Windows-1252 text, as the ticker list holds it, and a file name is
// UTF-8, the bytes the system keeps names in. ASCII stays byte for byte,
// and two tickers never name one file. REQUIRES: IsBareFileName(ticker).
std::string TickerFileName(std::string_view ticker);

// tickerDir (ending in the separator) + TickerFileName(ticker) + ".html",
// the stored quote page of a ticker; empty when the ticker cannot name a
// file there.
std::string TickerPagePath(const std::string& tickerDir, std::string_view ticker);

// The folder of a path: up to its last separator, the root for a file
// there; empty for a bare name.
std::string FolderOf(const std::string& path);

}  // namespace pw
