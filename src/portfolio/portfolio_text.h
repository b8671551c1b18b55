// The plaintext inside a portfolio file (and in usaic.tmp): lines ending
// in CR CR LF, "HEADER_START", the personal data lines, "HEADER_END", the
// rows, and a closing line of 27 blanks. Other copies of the program read
// and write the same bytes.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "portfolio/quote_table.h"

namespace pw {

inline constexpr char kHeaderStart[] = "HEADER_START";
inline constexpr char kHeaderEnd[] = "HEADER_END";
inline constexpr char kPlainLineEnd[] = "\r\r\n";

// The lines of the personal data field: a CR or an LF ends a line, and
// empty lines vanish; every other line is kept as typed, blanks included.
std::vector<std::string> PersonalDataLines(std::string_view text);

std::string PortfolioPlaintext(std::string_view personalData, const std::vector<std::string>& rows);

// True when the first line (up to the first LF) holds "HEADER_START":
// the test that the password was right.
bool HasPortfolioHeader(std::string_view plaintext);

// True when plaintext ends with the closing line of 27 blanks, as every
// saved portfolio does; a file cut short or damaged at its end does not.
bool EndsWithClosingLine(std::string_view plaintext);

struct PortfolioContent {
  std::string personalData;       // each line followed by CR LF
  std::vector<std::string> rows;  // in file order
};

// Reads the lines, each without its line end, in a state that starts
// before the header. After the header, a line that is neither empty nor
// begins with a blank is a row: kept as it is when it begins with "z",
// otherwise valued against table (ValueEntry). A line holding
// "HEADER_END" ends the header; a line inside the header is personal
// data; a line holding "HEADER_START" starts the header. So personal data
// holding HEADER_END turns the lines after it into rows, and a row holding
// HEADER_START turns the lines after it into personal data.
PortfolioContent ReadPortfolioText(std::string_view plaintext,
                                   const std::vector<QuoteRecord>& table);

// "Name:" and nine blanks, the portfolio path and CR LF: the personal data
// of a portfolio that has none. The path is a file name (UTF-8) and the
// personal data Windows-1252 text; a path that the code page cannot hold
// is left out, so that the text offered is one OK can keep.
std::string DefaultPersonalData(const std::string& portfolioPath);

}  // namespace pw
