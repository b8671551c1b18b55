/*
 * Cuts a template into literal text and placeholders in one left-to-right pass, dropping each
 * recognised part from the front of the view. The parts point into the caller's characters, which
 * must outlive them. A failure leaves in parts whatever came before the bad brace.
 */
#include "sources/url_template.h"

namespace pw {

namespace {

constexpr std::string_view kTicker = "{ticker}";
constexpr std::string_view kEnvStart = "{env:";

bool IsNameStart(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
}

}  // namespace

bool IsEnvName(std::string_view name) {
  if (name.empty() || !IsNameStart(name.front())) return false;
  for (char c : name)
    if (!IsNameStart(c) && !(c >= '0' && c <= '9')) return false;
  return true;
}

bool SplitTemplate(std::string_view text, std::vector<TemplatePart>& parts, std::string& error) {
  parts.clear();
  while (!text.empty()) {
    const std::size_t brace = text.find('{');
    // With no brace left, find gives npos and substr takes the whole rest as the last text.
    if (brace != 0) {
      parts.push_back({TemplatePart::Kind::kText, text.substr(0, brace)});
      if (brace == std::string_view::npos) break;
      text.remove_prefix(brace);
    }
    if (text.starts_with(kTicker)) {
      parts.push_back({TemplatePart::Kind::kTicker, text.substr(0, kTicker.size())});
      text.remove_prefix(kTicker.size());
      continue;
    }
    const std::size_t close = text.find('}');
    if (text.starts_with(kEnvStart) && close != std::string_view::npos) {
      // In "{env:KEY}" close is 8 and the prefix 5 long, which leaves the 3 characters KEY.
      const std::string_view name = text.substr(kEnvStart.size(), close - kEnvStart.size());
      if (!IsEnvName(name)) {
        error = "{env:" + std::string(name) + "} names no environment variable (letters, digits, _)";
        return false;
      }
      parts.push_back({TemplatePart::Kind::kEnv, name});
      text.remove_prefix(close + 1);
      continue;
    }
    // An unclosed brace is quoted alone, without the text after it.
    const std::string_view shown = text.substr(0, close == std::string_view::npos ? 1 : close + 1);
    error = "unknown placeholder " + std::string(shown) + " (there are {ticker} and {env:NAME})";
    return false;
  }
  return true;
}

}  // namespace pw
