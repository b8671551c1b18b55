#include "cli/quotes_command.h"

#include "quotes/quotes_table.h"
#include "records/quote_records.h"

namespace pw {

namespace {

std::string RecordsText(const TableFill& fill, RecordFormat format) {
  RecordWriter writer(format, QuoteRecordKeys());
  std::string text = writer.begin();
  for (std::size_t i = 0; i < fill.origins.size(); ++i) {
    const RowOrigin& origin = fill.origins[i];
    text += writer.record(
        QuoteRecordValues(fill.lines[i + 1], origin.ticker, origin.source, origin.date));
  }
  return text + writer.end();
}

}  // namespace

int RunQuotesCommand(const CommandContext& context) {
  std::vector<std::string> tickers;
  if (!context.chosenTickers(tickers)) return 1;
  // The whole list: the table's 100-ticker batch is the window's limit.
  const TableFill fill =
      FillTable(context.files, tickers, context.workspace.tickerDir, context.sources);
  if (context.line.format) {
    context.out.write(RecordsText(fill, *context.line.format));
  } else {
    const TableFormat format = context.line.csv ? TableFormat::kCsv : TableFormat::kPlain;
    context.out.write(TableText(fill.lines, format));
  }
  // A ticker asked for by name that has no page is a failure; one of the
  // list never fetched yet is left out, as the window leaves it out.
  const bool missing = !context.line.tickers.empty() && !fill.missing.empty();
  const bool whole = fill.status.ok() && fill.problems.empty() && !missing;
  const int status = context.finishOutput(whole ? 0 : 1);
  if (missing)
    for (const std::string& ticker : fill.missing) context.reportNoPage(ticker);
  // The table went on past each of these, without their lines.
  for (const std::string& problem : fill.problems) context.report(problem);
  if (!fill.status.ok())
    context.report(fill.status.message() + "; the table holds the lines before it");
  return status;
}

}  // namespace pw
