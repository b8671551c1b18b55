// Small pieces of text that the completion scripts are written with: the
// quoting of each shell, and the filling of the marks of a script or page.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace pw {

// 'text' for a POSIX shell, bash or zsh: each ' as '\''.
std::string ShellQuoted(std::string_view text);
// 'text' for fish, whose single quotes escape ' and \.
std::string FishQuoted(std::string_view text);

// The quoted words with a blank between them.
std::string QuotedWords(const std::vector<std::string>& words,
                        std::string (*quote)(std::string_view));

// text with every "@NAME@" of marks replaced by its text.
struct TextMark {
  std::string_view name;  // "@OPTIONS@"
  std::string text;
};
std::string FillMarks(std::string_view text, const std::vector<TextMark>& marks);

}  // namespace pw
