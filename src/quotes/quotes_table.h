// The quotes table: its lines built from the stored pages of a batch, and
// the plain and CSV files it is saved and printed as.
#pragma once

#include <functional>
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

// Where a line of the table came from.
struct RowOrigin {
  std::string ticker;  // as the batch names it
  std::string source;  // "classic" for a quote page, else the entry's name
  std::string date;    // the row's day, YYYY-MM-DD, where the answer tells it
};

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

// Takes each line of the table as it is made, with where it came from
// (empty for the header); false ends the filling.
using TableLineSink = std::function<bool(std::string_view line, const RowOrigin& origin)>;

// Scans all tickers (a TickerBatch, or a whole list), skipping empty ones
// and "DateiListe:", and reads each ticker's stored answer in tickerDir
// (which ends in the separator) by the entry of sources that stored it;
// with the classic set, each ticker's quote page. Hands the lines of
// TableFill::lines to sink one by one, each as soon as it is made, nothing
// held; the end says what TableFill says besides the lines.
struct TableFillEnd {
  Status status;
  std::vector<std::string> missing;
  std::vector<std::string> problems;
};
TableFillEnd FillTableLines(FileSystem& files, std::span<const std::string> tickers,
                            const std::string& tickerDir, const SourceSet& sources,
                            const TableLineSink& sink);
// The same, every line kept.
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
// Line number index (0: the header) of the table as it stands in the text
// of format, appended to text.
void AppendTableLine(std::string& text, std::string_view line, std::size_t index,
                     TableFormat format);

// "K%s.txt" (plain) or "I%s.txt" (CSV) with today as ddmmyyyy.
std::string ProposedTableName(TableFormat format, const LocalDateTime& today);

// Writes the whole file beside path and renames it over it, so a failure
// leaves path as it was.
Status SaveTable(FileSystem& files, const std::string& path, const std::vector<std::string>& lines,
                 TableFormat format);

}  // namespace pw
