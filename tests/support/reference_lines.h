// The plain line split that the references of the line-reading parsers
// stand on: the lines of a file held whole in memory, as a line reader
// gives them; and the line ends every line reader is held to.
#pragma once

#include <string>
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

// Files and the lines a line reader gives of them, with every kind of line
// end.
struct LineEndCase {
  std::string contents;
  std::vector<std::string> lines;
};

inline const std::vector<LineEndCase>& LineEndCases() {
  using namespace std::string_literals;
  static const std::vector<LineEndCase> cases = {
      {"", {}},
      {"IBM \r\nMSFT\r\n", {"IBM ", "MSFT"}},
      {"a\nb", {"a", "b"}},            // last line without a line feed
      {"\n\r\n\n", {"", "", ""}},      // empty lines are lines
      {"one\rtwo\r", {"one\rtwo\r"}},  // a lone CR ends nothing
      {"a\r\r\nb\r", {"a\r", "b\r"}},  // only the CR right before LF goes
      {"x\0y\x80\xe4\xff\r\nz"s, {"x\0y\x80\xe4\xff"s, "z"}},
  };
  return cases;
}

}  // namespace pw::test
