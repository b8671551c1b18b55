#include "sources/cp1252_text.h"

#include "platform/cp1252_text.h"

namespace pw {

namespace {

bool IsBlankOrControl(unsigned char u) {
  return u <= 0x20 || u == 0x7F;
}

}  // namespace

std::string CleanCp1252Text(std::string_view utf8) {
  // One pass: white space and controls become at most one blank between
  // words. No byte of a multi-byte UTF-8 character is a blank or an ASCII
  // control, so each word converts on its own.
  std::string out;
  out.reserve(utf8.size());
  for (std::size_t i = 0; i < utf8.size();) {
    if (IsBlankOrControl(static_cast<unsigned char>(utf8[i]))) {
      ++i;
      continue;
    }
    std::size_t end = i + 1;
    while (end < utf8.size() && !IsBlankOrControl(static_cast<unsigned char>(utf8[end]))) ++end;
    if (!out.empty()) out += ' ';
    AppendUtf8AsCp1252(out, utf8.substr(i, end - i));
    i = end;
  }
  return out;
}

}  // namespace pw
