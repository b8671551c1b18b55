#include "cli/plot_command.h"

#include "history/chart_scene.h"
#include "history/history_file.h"
#include "history/png_chart_request.h"
#include "history/svg_chart.h"
#include "platform/atomic_file_writer.h"

namespace pw {

int RunPlotCommand(const CommandContext& context) {
  const HistoryArgs& args = context.line.history;
  PngChartRequest request;
  request.ticker = context.line.tickers.front();
  request.historyPath = HistoryFilePath(context.workspace.historyDir, request.ticker);
  request.outPath = context.givenPath(args.out);
  if (request.outPath.empty()) return 1;
  request.range = {args.from, args.to};
  request.width = args.width > 0 ? args.width : kDefaultChartWidth;
  request.height = args.height > 0 ? args.height : kDefaultChartHeight;

  // Read here for the PNG too, so that a missing or damaged history is
  // told alike, before the window program starts.
  ChartData data;
  if (Status s = LoadTickerChart(context.files, request.historyPath, request.ticker, request.range,
                                 ChartColumns(request.width), data);
      !s.ok()) {
    context.report(s.message());
    return 1;
  }
  if (args.png) {
    std::vector<std::string> windowArgs{kPngChartOption};
    for (std::string& a : PngChartArgs(request)) windowArgs.push_back(std::move(a));
    if (!context.startWindow) {
      context.report("the window program, which draws PNG images, cannot be started");
      return 1;
    }
    return context.startWindow(windowArgs);
  }
  const std::string svg = ChartSvg(LayoutChart(data, request.width, request.height));
  // The user's own file: a link there stays, and what it names is replaced.
  if (Status s = WriteFileAtomically(context.files, request.outPath,
                                     AtomicFileWriter::Links::kFollow, svg);
      !s.ok()) {
    context.report(s.message());
    return 1;
  }
  return 0;
}

}  // namespace pw
