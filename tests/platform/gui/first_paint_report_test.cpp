/*
 * Hands the write end of a pipe to ReportFirstPaint through an environment variable, shows a
 * window and reads the two reported times back until the pipe ends.
 */
#include "platform/gui/first_paint_report.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QTest>
#include <QWidget>
#include <chrono>
#include <cstdio>
#include <string>

#include "support/scoped_env.h"

namespace pw {
namespace {

long long NowNs() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

TEST(FirstPaintReport, TheFirstWindowReportsShownThenPaintedWithTheirTimesOnce) {
  int fds[2];
  ASSERT_EQ(::pipe(fds), 0);
  // The same thread has to paint the window, so a blocking read would hold up the very event it
  // waits for.
  ASSERT_EQ(::fcntl(fds[0], F_SETFL, O_NONBLOCK), 0);
  const long long before = NowNs();
  {
    // The variable is set only around the call, so the descriptor has to be picked up there and
    // not at the first paint.
    test::ScopedEnv env(kPaintedFdVariable, std::to_string(fds[1]));
    ReportFirstPaint();
  }
  QWidget first;
  first.resize(120, 60);
  first.show();
  // The report closes its end, so the pipe ends once both lines are out.
  std::string report;
  const bool ended = QTest::qWaitFor(
      [&] {
        char buffer[256];
        const ssize_t n = ::read(fds[0], buffer, sizeof buffer);
        if (n > 0) report.append(buffer, static_cast<std::size_t>(n));
        // 0 is the end of the pipe; -1 means nothing has arrived yet, and the wait goes on.
        return n == 0;
      },
      20000);
  ::close(fds[0]);
  ASSERT_TRUE(ended) << report;
  const long long after = NowNs();

  long long shown = 0, painted = 0;
  ASSERT_EQ(std::sscanf(report.c_str(), "shown %lld\npainted %lld", &shown, &painted), 2) << report;
  // sscanf ignores whatever follows the second number, so the text is rebuilt to catch extra or
  // repeated lines.
  EXPECT_EQ(report,
            "shown " + std::to_string(shown) + "\npainted " + std::to_string(painted) + "\n");
  EXPECT_LE(before, shown);
  EXPECT_LE(shown, painted);
  EXPECT_LE(painted, after);
}

}  // namespace
}  // namespace pw
