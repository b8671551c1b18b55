// The plaintext of a portfolio file as it comes out of the decryption (a
// wrong password or a damaged file gives any bytes). Input: the plaintext.
// Reading it must keep to the rules of rows and personal data; a valued
// row must keep its four leading columns and show numbers (or "?" and
// "??") in the three it computes; and what is read, written again
// and read once more must give the same rows and personal data lines,
// unless a row or a personal data line holds a header marker, which moves
// the parts by design.
#include <array>
#include <string>
#include <vector>

#include "fuzz_support.h"
#include "portfolio/entry_row.h"
#include "portfolio/portfolio_text.h"

namespace {

using pw::fuzz::Require;

pw::QuoteRecord Record(std::string ticker, std::optional<double> quote) {
  pw::QuoteRecord r;
  r.ticker = std::move(ticker);
  r.quote = quote;
  return r;
}

// Ordinary, missing, huge and tiny quotes; ABC twice, the later counts.
const std::vector<pw::QuoteRecord> kTable = {
    Record("ABC", 12.5),    Record("NOQ", std::nullopt), Record("BIG", 1e300),
    Record("TINY", 1e-300), Record("ZERO", 0.0),         Record("ABC", 13.25),
};

bool HoldsMarker(std::string_view line) {
  return line.find(pw::kHeaderStart) != std::string_view::npos ||
         line.find(pw::kHeaderEnd) != std::string_view::npos;
}

// The four leading tokens of a row, by the rule: a blank followed by a
// non-blank starts the next one.
std::array<std::string, 4> Tokens(std::string_view row) {
  std::array<std::string, 4> tokens;
  std::size_t index = 0;
  for (std::size_t j = 0; j < row.size(); ++j) {
    if (row[j] != ' ' && index < tokens.size()) tokens[index] += row[j];
    if (j + 1 < row.size() && row[j] == ' ' && row[j + 1] != ' ') ++index;
  }
  return tokens;
}

void CheckValued(std::string_view row, std::string_view valued) {
  if (valued == row) return;
  const std::array<std::string, 4> tokens = Tokens(row);
  std::string lead;
  const int widths[] = {11, 13, 9, 11};
  for (std::size_t i = 0; i < tokens.size(); ++i)
    lead += tokens[i] + pw::PadField(tokens[i], widths[i]);
  Require(valued.substr(0, lead.size()) == lead, "a valued row lost its leading columns");
  for (char c : valued.substr(lead.size()))
    Require(std::string_view("0123456789,+-? ").find(c) != std::string_view::npos,
            "a valued row shows no number where it computes one");
}

void CheckRows(const std::vector<std::string>& rows) {
  for (const std::string& row : rows) {
    Require(!row.empty() && row.front() != ' ', "an empty or blank-led row was taken");
    Require(row.find('\n') == std::string::npos && row.back() != '\r', "a row with a line end");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view plaintext = pw::fuzz::Bytes(data, size);

  const pw::PortfolioContent valued = pw::ReadPortfolioText(plaintext, kTable);
  CheckRows(valued.rows);
  const pw::PortfolioContent unvalued = pw::ReadPortfolioText(plaintext, {});
  Require(valued.rows.size() == unvalued.rows.size(), "valuing changed the number of rows");
  for (std::size_t i = 0; i < valued.rows.size(); ++i)
    CheckValued(unvalued.rows[i], valued.rows[i]);

  const pw::PortfolioContent& first = unvalued;
  CheckRows(first.rows);
  const std::vector<std::string> personal = pw::PersonalDataLines(first.personalData);
  const std::string written = pw::PortfolioPlaintext(first.personalData, first.rows);
  Require(pw::HasPortfolioHeader(written), "a written portfolio without its header");
  for (const std::string& line : personal)
    if (HoldsMarker(line)) return 0;
  for (const std::string& row : first.rows)
    if (HoldsMarker(row)) return 0;
  const pw::PortfolioContent again = pw::ReadPortfolioText(written, {});
  Require(again.rows == first.rows, "written and read again, the rows changed");
  Require(pw::PersonalDataLines(again.personalData) == personal,
          "written and read again, the personal data changed");
  return 0;
}
