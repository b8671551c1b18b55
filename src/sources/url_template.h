// The placeholders of an entry's address and header values: {ticker} and
// {env:NAME}. Anything else between braces is refused when the file is
// read, so that a misspelt placeholder never reaches a server.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace pw {

struct TemplatePart {
  enum class Kind { kText, kTicker, kEnv };
  Kind kind = Kind::kText;
  std::string_view text;  // the text itself; for kEnv the variable's name
};

// Splits text into its parts; false, with error saying why, for a '{'
// that opens no known placeholder. Views into text.
bool SplitTemplate(std::string_view text, std::vector<TemplatePart>& parts, std::string& error);

// A letter or '_', then letters, digits and '_'.
bool IsEnvName(std::string_view name);

}  // namespace pw
