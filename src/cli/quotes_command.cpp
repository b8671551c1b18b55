#include "cli/quotes_command.h"

#include <optional>

#include "quotes/quotes_table.h"
#include "records/quote_records.h"

namespace pw {

namespace {

// Each line of the table in the form asked for: the plain or CSV table,
// or with --format its record.
class QuoteLinePrinter {
 public:
  explicit QuoteLinePrinter(const CommandLine& line)
      : format_(line.csv ? TableFormat::kCsv : TableFormat::kPlain) {
    if (line.format) records_.emplace(*line.format, QuoteRecordKeys());
  }

  // The text of the line numbered index (0: the header).
  const std::string& text(std::string_view line, const RowOrigin& origin, std::size_t index) {
    text_.clear();
    if (!records_)
      AppendTableLine(text_, line, index, format_);
    else if (index == 0)
      text_ = records_->begin();
    else
      text_ = records_->record(QuoteRecordValues(line, origin.ticker, origin.source, origin.date));
    return text_;
  }

  // What closes the text: JSON's array, so that what was printed reads.
  std::string end() const { return records_ ? records_->end() : std::string(); }

 private:
  TableFormat format_;
  std::optional<RecordWriter> records_;
  std::string text_;
};

}  // namespace

int RunQuotesCommand(const CommandContext& context) {
  std::vector<std::string> tickers;
  if (!context.chosenTickers(tickers)) return 1;
  // Each line goes out as it is made, so that nothing grows with the list:
  // the table's 100-ticker batch is the window's limit, and the command
  // takes the whole list.
  QuoteLinePrinter printer(context.line);
  std::size_t index = 0;
  bool writing = true;
  const TableFillEnd end =
      FillTableLines(context.files, tickers, context.workspace.tickerDir, context.sources,
                     [&](std::string_view line, const RowOrigin& origin) {
                       writing = context.out.write(printer.text(line, origin, index++)).ok();
                       return writing;
                     });
  if (writing) context.out.write(printer.end());
  // A ticker asked for by name that has no page is a failure; one of the
  // list never fetched yet is left out, as the window leaves it out.
  const bool missing = !context.line.tickers.empty() && !end.missing.empty();
  const bool whole = end.status.ok() && end.problems.empty() && !missing;
  const int status = context.finishOutput(whole ? 0 : 1);
  if (missing)
    for (const std::string& ticker : end.missing) context.reportNoPage(ticker);
  // The table went on past each of these, without their lines.
  for (const std::string& problem : end.problems) context.report(problem);
  if (!end.status.ok())
    context.report(end.status.message() + "; the table holds the lines before it");
  return status;
}

}  // namespace pw
