/*
 * Checks a server address from front to back: TakeHost cuts the host off a view, and IsHostPort
 * then accepts either nothing more or a port.
 */
#include "platform/host_port.h"

namespace pw {

namespace {

bool IsHostByte(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
         c == '.' || c == '_';
}

bool IsIpv6Byte(char c) {
  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F') || c == ':' ||
         c == '.';
}

// Takes the host off the front of rest; false when there is none.
bool TakeHost(std::string_view& rest) {
  if (rest.empty()) return false;
  std::size_t end = 0;
  if (rest.front() == '[') {
    const std::size_t close = rest.find(']');
    // An empty "[]" has its closing bracket at index 1 and is refused here.
    if (close == std::string_view::npos || close < 2) return false;
    for (std::size_t i = 1; i < close; ++i)
      if (!IsIpv6Byte(rest[i])) return false;
    end = close + 1;
  } else {
    while (end < rest.size() && IsHostByte(rest[end])) ++end;
    if (end == 0) return false;
  }
  rest.remove_prefix(end);
  return true;
}

}  // namespace

bool IsHostPort(std::string_view hostPort) {
  std::string_view rest = hostPort;
  if (!TakeHost(rest)) return false;
  if (rest.empty()) return true;
  // The size counts the colon, so one to five digits pass and port stays at 99999 or less, which a
  // long holds.
  if (rest.front() != ':' || rest.size() < 2 || rest.size() > 6) return false;
  long port = 0;
  for (char c : rest.substr(1)) {
    if (c < '0' || c > '9') return false;
    port = port * 10 + (c - '0');
  }
  // Judged by value: ":00080" passes as 80, while ":0" and ":65536" fail.
  return port >= 1 && port <= 65535;
}

}  // namespace pw
