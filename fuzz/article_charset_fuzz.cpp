// The encoding an article's page declares. Input: the first bytes of a
// page. The label is empty or a declaration's value as the page holds it
// (ASCII lower case, blanks trimmed), or one of the names it stands for;
// a byte order mark decides alone; and a declaration once found stays
// whatever follows it, since the search never looks back.
#include <string>
#include <string_view>

#include "fuzz_support.h"
#include "lists/article_charset.h"

namespace {

using pw::fuzz::Require;

bool IsSpace(char c) {
  return c == '\t' || c == '\n' || c == '\f' || c == '\r' || c == ' ';
}

std::string Lowered(std::string_view text) {
  std::string lower(text);
  for (char& c : lower)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + ('a' - 'A'));
  return lower;
}

void CheckLabel(std::string_view page, const std::string& label) {
  if (label.empty()) return;
  Require(!IsSpace(label.front()) && !IsSpace(label.back()), "label keeps surrounding blanks");
  Require(Lowered(label) == label, "label not in lower case");
  // Names that a declaration stands for rather than holds.
  if (label == "utf-8" || label == "windows-1252") return;
  Require(Lowered(page.substr(0, pw::kCharsetScanLimit)).find(label) != std::string::npos,
          "label is nowhere in the page's first bytes");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view page = pw::fuzz::Bytes(data, size);
  const std::string label = pw::DeclaredCharset(page);
  if (page.starts_with("\xEF\xBB\xBF")) {
    Require(label == "utf-8", "UTF-8 byte order mark not taken");
    return 0;
  }
  if (page.starts_with("\xFE\xFF") || page.starts_with("\xFF\xFE")) {
    Require(label == "utf-16be" || label == "utf-16le", "UTF-16 byte order mark not taken");
    return 0;
  }
  CheckLabel(page, label);
  Require(label == pw::DeclaredCharset(page.substr(0, pw::kCharsetScanLimit)),
          "bytes past the scan limit count");
  if (!label.empty()) {
    std::string longer(page);
    longer += "<meta charset=other>";
    Require(pw::DeclaredCharset(longer) == label, "a found declaration changed by what follows");
  }
  return 0;
}
