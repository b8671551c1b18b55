#include "history/gui/png_chart.h"

#include <QBuffer>
#include <QGuiApplication>
#include <cstdio>
#include <cstdlib>

#include "history/chart_scene.h"
#include "history/gui/chart_painter.h"
#include "history/png_chart_request.h"
#include "platform/atomic_file_writer.h"
#include "platform/posix_file_system.h"

namespace pw {

namespace {

// The toolkit's chatter (no runtime folder, say) is no concern of a
// command's user; only its errors are told.
void QuietToolkit(QtMsgType type, const QMessageLogContext&, const QString& message) {
  if (type == QtCriticalMsg || type == QtFatalMsg)
    std::fprintf(stderr, "pellwick plot: %s\n", message.toLocal8Bit().constData());
}

int Fail(const std::string& message) {
  std::fprintf(stderr, "pellwick plot: %s\n", message.c_str());
  return 1;
}

}  // namespace

int RunPngChart(const std::vector<std::string>& args) {
  std::optional<PngChartRequest> request = ParsePngChartArgs(args);
  if (!request) return Fail("the window program was asked for a chart it cannot read");
  PosixFileSystem files;
  ChartData data;
  if (Status s = LoadTickerChart(files, request->historyPath, request->ticker, request->range,
                                 ChartColumns(request->width), data);
      !s.ok())
    return Fail(s.message());

  // Drawing needs the toolkit's fonts, not a screen.
  ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
  qInstallMessageHandler(QuietToolkit);
  int argc = 1;
  char name[] = "pellwick-window";
  char* argv[] = {name, nullptr};
  QGuiApplication app(argc, argv);
  const QImage image = ChartImage(LayoutChart(data, request->width, request->height));
  QByteArray png;
  QBuffer buffer(&png);
  buffer.open(QIODevice::WriteOnly);
  if (!image.save(&buffer, "PNG")) return Fail("the PNG image could not be made");
  // The user's own file: a link there stays, and what it names is replaced.
  if (Status s = WriteFileAtomically(
          files, request->outPath, AtomicFileWriter::Links::kFollow,
          std::string_view(png.constData(), static_cast<std::size_t>(png.size())));
      !s.ok())
    return Fail(s.message());
  return 0;
}

}  // namespace pw
