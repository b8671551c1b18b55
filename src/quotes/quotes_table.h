// The quotes table: its lines built from the stored pages of a batch, and
// the plain and CSV files it is saved and printed as.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "app/records.h"
#include "platform/clock.h"
#include "platform/file_system.h"
#include "sources/source_set.h"

namespace pw {

inline constexpr char kQuotesTableHeader[] =
    "Ticker  Time     Quote      Change    Rel.[%]  Volume";
inline constexpr char kQuotesCsvHeader[] =
    "\"Ticker\",\"Time\",\"Quote\",\"Change\",\"Rel.[%]\",\"Volume\"";
// A batch entry that is never a ticker.
inline constexpr char kFileListMarker[] = "DateiListe:";

enum class TableFormat { kPlain, kCsv };

struct TableFill {
  // The header, then each row less its last character, in batch order.
  std::vector<std::string> lines;
  // The page that stopped the filling; the lines before it are kept.
  Status status;
  // The tickers whose page is not there, in batch order; they have no row.
  std::vector<std::string> missing;
  // "T: why", for each ticker whose stored answer gives no row; the
  // filling went on past it. Never for a classic page.
  std::vector<std::string> problems;
};

// Scans all tickers (a TickerBatch, or a whole list), skipping empty ones
// and "DateiListe:", and reads each ticker's stored answer in tickerDir
// (which ends in the separator) by the entry of sources that stored it;
// with the classic set, each ticker's quote page.
TableFill FillTable(FileSystem& files, std::span<const std::string> tickers,
                    const std::string& tickerDir, const SourceSet& sources = SourceSet{});

// Every line followed by CR LF; also the print file.
std::string PlainTableText(const std::vector<std::string>& lines);
// The CSV header, then one line per table line after lines[0].
std::string CsvTableText(const std::vector<std::string>& lines);
// One table line as six quoted fields cut at the fixed column spans, each
// without trailing white space; no escaping. Ends in CR LF.
std::string CsvTableLine(std::string_view line);

std::string TableText(const std::vector<std::string>& lines, TableFormat format);

// "K%s.txt" (plain) or "I%s.txt" (CSV) with today as ddmmyyyy.
std::string ProposedTableName(TableFormat format, const LocalDateTime& today);

// Writes the whole file beside path and renames it over it, so a failure
// leaves path as it was.
Status SaveTable(FileSystem& files, const std::string& path, const std::vector<std::string>& lines,
                 TableFormat format);

}  // namespace pw
