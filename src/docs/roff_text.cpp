#include "docs/roff_text.h"

namespace pw {

namespace {

bool BeginsWord(char before) {
  return before == ' ' || before == '[' || before == '(' || before == '"' || before == '|';
}

std::string Roff(std::string_view text, bool typed) {
  std::string roff;
  char before = ' ';
  bool option = false;  // the word began with '-'
  for (char c : text) {
    if (c == '\n') c = ' ';
    if (BeginsWord(before)) option = c == '-';
    if (c == '\\') {
      roff += "\\e";
    } else if (c == '-' && (option || typed)) {
      roff += "\\-";
    } else {
      if ((c == '.' || c == '\'') && roff.empty()) roff += "\\&";
      roff += c;
    }
    before = c;
  }
  return roff;
}

// A name or value in a font is typed as it stands: each of its hyphens is
// the ASCII one, and no line breaks after it (YYYY-MM-DD).
std::string InFont(char font, std::string_view text) {
  return std::string("\\f") + font + Roff(text, true) + "\\fR";
}

}  // namespace

std::string RoffText(std::string_view text) {
  return Roff(text, false);
}

std::string RoffBold(std::string_view text) {
  return InFont('B', text);
}

std::string RoffItalic(std::string_view text) {
  return InFont('I', text);
}

}  // namespace pw
