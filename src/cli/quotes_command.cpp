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
  const Status filled = FillTableLines(context.files, tickers, context.workspace.tickerDir,
                                       [&](std::string_view line) {
                                         text.clear();
                                         AppendTableLine(text, line, index++, format);
                                         return context.out.write(text).ok();
                                       });
  const int status = context.finishOutput(filled.ok() ? 0 : 1);
  if (!filled.ok()) context.report(filled.message() + "; the table holds the lines before it");
  return status;
}

}  // namespace pw
