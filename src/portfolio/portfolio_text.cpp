#include "portfolio/portfolio_text.h"

#include "platform/cp1252_text.h"
#include "portfolio/entry_row.h"

namespace pw {

namespace {

constexpr std::size_t kClosingBlanks = 27;

enum class Part { kBeforeHeader, kInHeader, kAfterHeader };

}  // namespace

std::vector<std::string> PersonalDataLines(std::string_view text) {
  std::vector<std::string> lines;
  std::string line;
  for (char c : text) {
    if (c == '\r' || c == '\n') {
      // The test for an empty line makes CR CR LF count as one line end. A moved-from string has
      // no set content, hence the clear().
      if (!line.empty()) lines.push_back(std::move(line));
      line.clear();
    } else {
      line += c;
    }
  }
  if (!line.empty()) lines.push_back(std::move(line));
  return lines;
}

std::string PortfolioPlaintext(std::string_view personalData,
                               const std::vector<std::string>& rows) {
  std::string text = std::string(kHeaderStart) + kPlainLineEnd;
  for (const std::string& line : PersonalDataLines(personalData)) text += line + kPlainLineEnd;
  text += std::string(kHeaderEnd) + kPlainLineEnd;
  for (const std::string& row : rows) text += row + kPlainLineEnd;
  text += std::string(kClosingBlanks, ' ') + kPlainLineEnd;
  return text;
}

bool HasPortfolioHeader(std::string_view plaintext) {
  return plaintext.substr(0, plaintext.find('\n')).find(kHeaderStart) != std::string_view::npos;
}

bool EndsWithClosingLine(std::string_view plaintext) {
  const std::string closing = std::string(kClosingBlanks, ' ') + kPlainLineEnd;
  // The closing line takes 30 bytes (27 blanks, CR CR LF). The size test comes first because the
  // subtraction would wrap on a shorter text.
  return plaintext.size() >= closing.size() &&
         plaintext.substr(plaintext.size() - closing.size()) == closing;
}

PortfolioContent ReadPortfolioText(std::string_view plaintext,
                                   const std::vector<QuoteRecord>& table) {
  PortfolioContent content;
  Part part = Part::kBeforeHeader;
  while (!plaintext.empty()) {
    std::size_t lf = plaintext.find('\n');
    std::string_view line = plaintext.substr(0, lf);
    // Without an LF the rest is the last line; npos + 1 would be 0 and the loop would never end.
    plaintext.remove_prefix(lf == std::string_view::npos ? plaintext.size() : lf + 1);
    while (!line.empty() && line.back() == '\r') line.remove_suffix(1);

    if (part == Part::kAfterHeader && !line.empty() && line.front() != ' ')
      content.rows.push_back(line.front() == 'z' ? std::string(line) : ValueEntry(line, table));
    // The end marker is tested before the personal data and the start marker after it, so in a
    // normal file neither marker line becomes personal data.
    if (line.find(kHeaderEnd) != std::string_view::npos) part = Part::kAfterHeader;
    if (part == Part::kInHeader) content.personalData.append(line).append("\r\n");
    if (line.find(kHeaderStart) != std::string_view::npos) part = Part::kInHeader;
  }
  return content;
}

std::string DefaultPersonalData(const std::string& portfolioPath) {
  return "Name:         " + Utf8ToCp1252(portfolioPath).value_or(std::string()) + "\r\n";
}

}  // namespace pw
