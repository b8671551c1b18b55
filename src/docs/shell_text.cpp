/*
 * Quotes words as literals for POSIX shells and fish, joins them with blanks, and fills the marks
 * of a template one mark after another.
 */
#include "docs/shell_text.h"

namespace pw {

std::string ShellQuoted(std::string_view text) {
  std::string quoted = "'";
  for (char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

std::string FishQuoted(std::string_view text) {
  std::string quoted = "'";
  for (char c : text) {
    if (c == '\'' || c == '\\') quoted += '\\';
    quoted += c;
  }
  return quoted + "'";
}

std::string QuotedWords(const std::vector<std::string>& words,
                        std::string (*quote)(std::string_view)) {
  std::string text;
  for (const std::string& w : words) {
    if (!text.empty()) text += ' ';
    text += quote(w);
  }
  return text;
}

std::string FillMarks(std::string_view source, const std::vector<TextMark>& marks) {
  std::string text(source);
  for (const TextMark& mark : marks) {
    // The search goes on behind the text just put in, so a text holding its own mark cannot loop.
    // Marks later in the list are still found in it.
    for (std::size_t at = text.find(mark.name); at != std::string::npos;
         at = text.find(mark.name, at + mark.text.size()))
      text.replace(at, mark.name.size(), mark.text);
  }
  return text;
}

}  // namespace pw
