// SIGINT and SIGTERM while a command waits: caught once, fatal the second time.
#include "platform/interrupts.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

namespace pw {
namespace {

TEST(InterruptWatchTest, TheFirstSignalIsCaughtAndTheSecondEndsTheProcessAtOnce) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        InterruptWatch watch;
        ::raise(SIGTERM);
        // The first one only wakes the waiter and is remembered.
        watch.wait();
        if (watch.caught() != SIGTERM) ::_exit(3);
        // The second one is not waited on by anyone.
        ::raise(SIGINT);
        ::_exit(0);
      },
      ::testing::KilledBySignal(SIGINT), "");
}

}  // namespace
}  // namespace pw
