#include "cli/quotes_command.h"

#include "quotes/quotes_table.h"

namespace pw {

int RunQuotesCommand(const CommandContext& context) {
  std::vector<std::string> tickers;
  if (!context.chosenTickers(tickers)) return 1;
  const TableFormat format = context.line.csv ? TableFormat::kCsv : TableFormat::kPlain;
  // Each line goes out as it is made, so that nothing grows with the list:
  // the table's 100-ticker batch is the window's limit, and the command
  // takes the whole list.
  std::string text;
  std::size_t index = 0;
  const TableFillEnd end = FillTableLines(context.files, tickers, context.workspace.tickerDir,
                                          context.sources, [&](std::string_view line) {
                                            text.clear();
                                            AppendTableLine(text, line, index++, format);
                                            return context.out.write(text).ok();
                                          });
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
