// The plain line split that the references of the line-reading parsers
// stand on: the lines of a file held whole in memory, as a line reader
// gives them.
#pragma once

#include <string_view>
#include <vector>

namespace pw::test {

// Each line ends at '\n', a '\r' right before it goes with it, and a last
// line without '\n' still counts.
inline std::vector<std::string_view> ReferenceLines(std::string_view text) {
  std::vector<std::string_view> lines;
  while (!text.empty()) {
    const std::size_t lf = text.find('\n');
    std::string_view line = text.substr(0, lf);
    text.remove_prefix(lf == std::string_view::npos ? text.size() : lf + 1);
    if (lf != std::string_view::npos && !line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.push_back(line);
  }
  return lines;
}

}  // namespace pw::test
