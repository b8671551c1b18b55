/*
 * Checks names and builds paths by string work alone; a page path is built only once the raw
 * ticker has passed the bare-name check.
 */
#include "app/file_names.h"

#include "platform/cp1252_text.h"
#include "platform/file_system.h"

namespace pw {

bool IsBareFileName(std::string_view name) {
  if (name.empty() || name == "." || name == "..") return false;
  return name.find('/') == std::string_view::npos && name.find('\0') == std::string_view::npos;
}

std::string TickerFileName(std::string_view ticker) {
  return Cp1252ToUtf8(ticker);
}

std::string TickerPagePath(const std::string& tickerDir, std::string_view ticker) {
  if (!IsBareFileName(ticker)) return std::string();
  std::string path = tickerDir;
  path += TickerFileName(ticker);
  path += ".html";
  return path;
}

std::string FolderOf(const std::string& path) {
  const std::size_t slash = path.rfind(kPathSeparator);
  if (slash == std::string::npos) return std::string();
  // A separator at index 0 is itself the folder; substr(0, 0) would give the empty string that
  // stands for a bare name.
  return slash == 0 ? std::string(1, kPathSeparator) : path.substr(0, slash);
}

}  // namespace pw
