#include "platform/http_header_lines.h"

#include "platform/ascii.h"

namespace pw {

// A name is an HTTP token right at the start of the line and right before
// the colon: a leading blank would make the line continue the previous
// header, a blank before the colon makes servers refuse the request. The
// value may hold any byte but controls.
bool IsValidHeaderLine(std::string_view line) {
  std::size_t colon = line.find(':');
  if (colon == std::string_view::npos || colon == 0) return false;
  std::string_view name = line.substr(0, colon);
  for (char c : name) {
    auto u = static_cast<unsigned char>(c);
    if (u <= 0x20 || u >= 0x7F || c == ':' || c == '(' || c == ')' || c == ',' || c == ';' ||
        c == '"' || c == '/' || c == '[' || c == ']' || c == '?' || c == '=' || c == '{' ||
        c == '}' || c == '<' || c == '>' || c == '@' || c == '\\')
      return false;
  }
  for (char c : line) {
    auto u = static_cast<unsigned char>(c);
    if ((u < 0x20 && c != '\t') || u == 0x7F) return false;
  }
  return true;
}

std::string_view HeaderName(std::string_view line) {
  std::size_t colon = line.find(':');
  if (colon == std::string_view::npos) return {};
  return TrimAsciiBlanks(line.substr(0, colon));
}

bool HeaderLines::has(std::string_view name) const {
  for (const std::string& line : lines_)
    if (EqualNoCase(HeaderName(line), name)) return true;
  return false;
}

Status HeaderLines::addIfNew(std::string_view block) {
  while (!block.empty()) {
    std::size_t lf = block.find('\n');
    std::string_view line = block.substr(0, lf);
    block.remove_prefix(lf == std::string_view::npos ? block.size() : lf + 1);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.empty()) continue;
    if (!IsValidHeaderLine(line))
      return Status::Error("Invalid request header line: " + std::string(line));
    if (!has(HeaderName(line))) lines_.emplace_back(line);
  }
  return Status::Ok();
}

}  // namespace pw
