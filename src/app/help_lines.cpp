/*
 * Builds the block a line at a time, reusing head as the left column.
 */
#include "app/help_lines.h"

#include <algorithm>

namespace pw {

std::string HelpLines(std::string head, std::string_view text) {
  head.insert(0, "  ");
  std::string lines;
  for (;;) {
    // A 30-character head grows to 31, keeping one blank; a cleared head becomes 28 blanks.
    head.resize(std::max(head.size() + 1, kHelpTextColumn), ' ');
    const std::size_t end = std::min(text.find('\n'), text.size());
    lines += head;
    lines.append(text.substr(0, end)).append("\n");
    if (end == text.size()) return lines;
    text.remove_prefix(end + 1);
    head.clear();
  }
}

}  // namespace pw
