#include "quotes/quotes_table.h"

#include <array>
#include <cstdio>

#include "app/workspace.h"
#include "extract/quote_row.h"
#include "platform/ascii.h"
#include "platform/atomic_file_writer.h"
#include "sources/stored_answers.h"

namespace pw {

namespace {

struct Span {
  std::size_t first;
  std::size_t length;
};

// Where BuildQuoteRow puts the counted columns: each padded to its width
// and followed by one blank.
constexpr auto kCsvSpans = [] {
  std::array<Span, std::size(kQuoteColumnWidths)> spans{};
  std::size_t first = 0;
  for (std::size_t k = 0; k < spans.size(); ++k) {
    spans[k] = {first, kQuoteColumnWidths[k]};
    first += kQuoteColumnWidths[k] + 1;
  }
  return spans;
}();
constexpr std::string_view kLineEnd = "\r\n";

}  // namespace

TableFillEnd FillTableLines(FileSystem& files, std::span<const std::string> tickers,
                            const std::string& tickerDir, const SourceSet& sources,
                            const TableLineSink& sink) {
  TableFillEnd end;
  if (!sink(kQuotesTableHeader, RowOrigin{})) return end;
  for (const std::string& ticker : tickers) {
    if (ticker.empty() || ticker == kFileListMarker) continue;
    // A ticker that cannot name a file has no page to read. Asked without
    // the folder, the name mostly fits in the string itself: no allocation.
    if (TickerFilePath({}, ticker, kPageSuffix).empty()) continue;
    TickerQuoteRow row = ReadTickerQuoteRow(files, sources, tickerDir, ticker);
    if (row.missing) end.missing.push_back(ticker);
    if (!row.file.ok()) {
      end.status = std::move(row.file);
      break;
    }
    if (!row.problem.empty()) end.problems.push_back(std::move(row.problem));
    if (row.row.empty()) continue;
    const RowOrigin origin{ticker, std::move(row.source), std::move(row.date)};
    if (!sink(std::string_view(row.row).substr(0, row.row.size() - 1), origin)) break;
  }
  return end;
}

TableFill FillTable(FileSystem& files, std::span<const std::string> tickers,
                    const std::string& tickerDir, const SourceSet& sources) {
  TableFill fill;
  TableFillEnd end = FillTableLines(files, tickers, tickerDir, sources,
                                    [&fill](std::string_view line, const RowOrigin&) {
                                      fill.lines.emplace_back(line);
                                      return true;
                                    });
  fill.status = std::move(end.status);
  fill.missing = std::move(end.missing);
  fill.problems = std::move(end.problems);
  return fill;
}

std::string PlainTableText(const std::vector<std::string>& lines) {
  std::string text;
  for (std::size_t i = 0; i < lines.size(); ++i)
    AppendTableLine(text, lines[i], i, TableFormat::kPlain);
  return text;
}

std::string CsvTableLine(std::string_view line) {
  // Each span is appended after a double quote, so trimming the text built
  // so far stops at that quote: trimming the span alone is the same.
  std::string text = "\"";
  for (std::size_t k = 0; k < kCsvSpans.size(); ++k) {
    const Span span = kCsvSpans[k];
    if (span.first < line.size())
      text.append(TrimTrailingSpace(line.substr(span.first, span.length)));
    text.append(k + 1 < kCsvSpans.size() ? "\",\"" : "\"\r\n");
  }
  return text;
}

std::string CsvTableText(const std::vector<std::string>& lines) {
  // The CSV header stands whatever lines[0] holds.
  std::string text;
  AppendTableLine(text, {}, 0, TableFormat::kCsv);
  for (std::size_t i = 1; i < lines.size(); ++i)
    AppendTableLine(text, lines[i], i, TableFormat::kCsv);
  return text;
}

std::string TableText(const std::vector<std::string>& lines, TableFormat format) {
  return format == TableFormat::kCsv ? CsvTableText(lines) : PlainTableText(lines);
}

void AppendTableLine(std::string& text, std::string_view line, std::size_t index,
                     TableFormat format) {
  if (format == TableFormat::kPlain)
    text.append(line).append(kLineEnd);
  else if (index == 0)
    text.append(kQuotesCsvHeader).append(kLineEnd);
  else
    text.append(CsvTableLine(line));
}

std::string ProposedTableName(TableFormat format, const LocalDateTime& today) {
  char date[48];
  std::snprintf(date, sizeof date, "%02i%02i%04i", today.day, today.month, today.year);
  return std::string(format == TableFormat::kCsv ? "I" : "K") + date + ".txt";
}

Status SaveTable(FileSystem& files, const std::string& path, const std::vector<std::string>& lines,
                 TableFormat format) {
  // The user's own file, named in the Save dialog: a link there is theirs.
  return WriteFileAtomically(files, path, AtomicFileWriter::Links::kFollow,
                             TableText(lines, format));
}

}  // namespace pw
