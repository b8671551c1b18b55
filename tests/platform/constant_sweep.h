// Another copy of the program sweeping a folder for leftover temporaries
// at every moment (windows starting while a pellwick get writes): every
// temporary name counts as ours, and a sweep follows a sweep on a thread of
// its own from construction to stop().
#pragma once

#include <atomic>
#include <string>
#include <string_view>
#include <thread>

#include "platform/file_system.h"
#include "platform/leftover_temporaries.h"

namespace pw::test {

class ConstantSweep {
 public:
  // REQUIRES: files outlives the sweep.
  ConstantSweep(FileSystem& files, std::string folder)
      : thread_([this, &files, folder = std::move(folder)] {
          while (!done_.load())
            swept_ +=
                RemoveLeftoverTemporaries(files, folder, [](std::string_view) { return true; });
        }) {}
  ~ConstantSweep() { stop(); }
  ConstantSweep(const ConstantSweep&) = delete;
  ConstantSweep& operator=(const ConstantSweep&) = delete;

  // Ends the sweeps; how many temporaries they removed in all.
  int stop() {
    done_ = true;
    if (thread_.joinable()) thread_.join();
    return swept_.load();
  }

 private:
  std::atomic<bool> done_{false};
  std::atomic<int> swept_{0};
  std::jthread thread_;  // last, so that it starts after the counters exist
};

}  // namespace pw::test
