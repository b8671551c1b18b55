#include "docs/roff_text.h"

namespace pw {

namespace {

bool BeginsWord(char before) {
  return before == ' ' || before == '[' || before == '(' || before == '"' || before == '|';
}

std::string InFont(char font, std::string_view text) {
  return std::string("\\f") + font + RoffText(text) + "\\fR";
}

}  // namespace

std::string RoffText(std::string_view text) {
  std::string roff;
  char before = ' ';
  bool option = false;  // the word began with '-'
  for (char c : text) {
    if (c == '\n') c = ' ';
    if (BeginsWord(before)) option = c == '-';
    if (c == '\\') {
      roff += "\\e";
    } else if (c == '-' && option) {
      roff += "\\-";
    } else {
      if ((c == '.' || c == '\'') && roff.empty()) roff += "\\&";
      roff += c;
    }
    before = c;
  }
  return roff;
}

std::string RoffBold(std::string_view text) {
  return InFont('B', text);
}

std::string RoffItalic(std::string_view text) {
  return InFont('I', text);
}

}  // namespace pw
