// The extra header lines of one HTTP request, in the order they were
// given. A line whose header name the request already carries is dropped,
// so the same block given twice leaves one copy of each line.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/status.h"

namespace pw {

class HeaderLines {
 public:
  // Adds each line of block (lines end with CR LF or LF; the last may lack
  // it; empty lines are skipped) whose name is new. Refuses a line that
  // is not "Name: value" or holds a control byte, so nothing malformed
  // reaches the wire; the lines before it are kept.
  Status addIfNew(std::string_view block);
  // Header names compare without regard to case.
  bool has(std::string_view name) const;
  // Each line as given, without its line end.
  const std::vector<std::string>& lines() const { return lines_; }

 private:
  std::vector<std::string> lines_;
};

// True when line (without its line end) is "Name: value" with an HTTP
// token right at its start and right before the colon, and no control byte
// but a tab anywhere: the lines that addIfNew() takes.
bool IsValidHeaderLine(std::string_view line);

// The name of a "Name: value" line, blanks around it removed; empty when
// the line has no colon.
std::string_view HeaderName(std::string_view line);

}  // namespace pw
