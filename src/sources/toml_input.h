// The sources file as toml++ is given it: ASCII alone. toml++ 3.3 has
// undefined behaviour in its white-space check on some bytes beyond
// ASCII, so no such byte reaches it: in a string a character beyond ASCII
// is written as its \u escape (a literal string holding one is written as
// a basic string), and in a comment as a blank. Lines stay as they were,
// and a column toml++ names maps back to the file's. Plain values.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace pw {

struct TomlInput {
  std::string text;  // ASCII only
  // Not 0: the line of a character beyond ASCII outside strings and
  // comments (which TOML does not allow), or of bytes that are not UTF-8;
  // text is empty then.
  int strayLine = 0;
  int badUtf8Line = 0;
  // For each line of text, the file's column (counted in characters, from
  // 1) of each of its columns.
  std::vector<std::vector<int>> columns;

  // The file's column for column (from 1) of line (from 1) of text.
  int fileColumn(int line, int column) const;
};

TomlInput PrepareTomlInput(std::string_view file);

}  // namespace pw
