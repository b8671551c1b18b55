#include "platform/gui/first_paint_report.h"

#include <unistd.h>

#include <QCoreApplication>
#include <QEvent>
#include <QWidget>
#include <chrono>
#include <cstdio>
#include <cstdlib>

namespace pw {

namespace {

void WriteMark(int fd, const char* what) {
  const long long ns = std::chrono::duration_cast<std::chrono::nanoseconds>(
                           std::chrono::steady_clock::now().time_since_epoch())
                           .count();
  char line[64];
  const int n = std::snprintf(line, sizeof line, "%s %lld\n", what, ns);
  if (n <= 0) return;
  // Nothing to do when the reader has gone.
  [[maybe_unused]] const ssize_t written = ::write(fd, line, static_cast<size_t>(n));
}

class FirstPaintFilter : public QObject {
 public:
  FirstPaintFilter(int fd, QObject* parent) : QObject(parent), fd_(fd) {}

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Paint && watched->isWidgetType() &&
        static_cast<QWidget*>(watched)->window()->isVisible()) {
      QCoreApplication::instance()->removeEventFilter(this);
      WriteMark(fd_, "shown");
      // Queued, so that it runs once the whole window is painted and
      // flushed: the paint of one widget is only the start of that.
      const int fd = fd_;
      QMetaObject::invokeMethod(
          QCoreApplication::instance(),
          [fd] {
            WriteMark(fd, "painted");
            ::close(fd);
          },
          Qt::QueuedConnection);
      deleteLater();
    }
    return false;
  }

 private:
  int fd_;
};

}  // namespace

void ReportFirstPaint() {
  const char* value = std::getenv(kPaintedFdVariable);
  if (!value || !*value) return;
  char* end = nullptr;
  const long fd = std::strtol(value, &end, 10);
  if (*end != '\0' || fd < 0 || fd > 1024) return;
  QCoreApplication* app = QCoreApplication::instance();
  app->installEventFilter(new FirstPaintFilter(static_cast<int>(fd), app));
}

}  // namespace pw
