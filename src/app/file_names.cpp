/*
 * Tests whether text can name one file and joins a passing ticker to its folder; "A/B" fails on
 * the slash, so its path is empty.
 */
#include "app/file_names.h"

namespace pw {

bool IsBareFileName(std::string_view name) {
  if (name.empty() || name == "." || name == "..") return false;
  return name.find('/') == std::string_view::npos && name.find('\0') == std::string_view::npos;
}

std::string TickerPagePath(const std::string& tickerDir, std::string_view ticker) {
  if (!IsBareFileName(ticker)) return std::string();
  std::string path = tickerDir;
  path.append(ticker);
  path += ".html";
  return path;
}

}  // namespace pw
