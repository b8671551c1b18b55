// The growth of this process's resident memory at its peak, from the mark
// the object sets when it is made. Linux: clear_refs resets the peak that
// /proc/self/status reports as VmHWM.
#pragma once

#include <cstddef>
#include <fstream>
#include <string>

namespace pw::test {

class PeakMemory {
 public:
  PeakMemory() {
    std::ofstream("/proc/self/clear_refs") << "5";
    base_ = Field("VmRSS:");
  }
  // Bytes the peak lies above the resident size at the mark.
  std::size_t grown() const {
    const std::size_t peak = Field("VmHWM:");
    return peak > base_ ? peak - base_ : 0;
  }

 private:
  static std::size_t Field(const std::string& name) {
    std::ifstream status("/proc/self/status");
    std::string key;
    std::size_t kilobytes = 0;
    while (status >> key) {
      if (key == name && status >> kilobytes) return kilobytes * 1024;
      status.ignore(4096, '\n');
    }
    return 0;
  }
  std::size_t base_ = 0;
};

}  // namespace pw::test
