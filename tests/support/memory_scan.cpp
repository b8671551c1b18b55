/*
 * Finds a masked byte string in this process's memory by listing its readable and writable
 * mappings from /proc/self/maps and copying them, chunk by chunk, into a separate buffer through
 * /proc/self/mem. Each position in a chunk is then compared with the needle, which is unmasked
 * only one byte at a time. A caller masks the text with MaskSecret first and passes the result to
 * FindInWritableMemory, since the comparison expects that mask on every byte.
 */
#include "support/memory_scan.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace pw::test {

namespace {

// The shift needs the 64-bit type: a plain int 1 cannot be shifted by 32.
constexpr std::uintptr_t kLargestRegion = std::uintptr_t{1} << 32;

struct Region {
  std::uintptr_t start;
  std::uintptr_t end;
  std::string name;
};

std::vector<Region> WritableRegions() {
  std::vector<Region> regions;
  std::ifstream maps("/proc/self/maps");
  std::string line;
  while (std::getline(maps, line)) {
    std::istringstream fields(line);
    std::string range, perms, offset, device, inode, name;
    fields >> range >> perms >> offset >> device >> inode;
    // Skipping the blanks and then taking the whole rest keeps a name with spaces intact; an
    // anonymous mapping has no name here and leaves it empty.
    std::getline(fields >> std::ws, name);
    if (perms.size() < 2 || perms[0] != 'r' || perms[1] != 'w') continue;
    if (name == "[vvar]" || name == "[vsyscall]") continue;
    const std::size_t dash = range.find('-');
    const Region region{std::stoull(range.substr(0, dash), nullptr, 16),
                        std::stoull(range.substr(dash + 1), nullptr, 16), name};
    // Reserved, not used: reading it would make the system back all of it.
    if (region.end - region.start > kLargestRegion) continue;
    regions.push_back(region);
  }
  return regions;
}

// The buffer the regions are read into, outside every region read.
class ScanBuffer {
 public:
  explicit ScanBuffer(std::size_t size) : size_(size) {
    void* p = ::mmap(nullptr, size_, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (p == MAP_FAILED) throw std::runtime_error("mmap failed");
    data_ = static_cast<unsigned char*>(p);
  }
  ~ScanBuffer() { ::munmap(data_, size_); }
  ScanBuffer(const ScanBuffer&) = delete;
  ScanBuffer& operator=(const ScanBuffer&) = delete;
  unsigned char* data() const { return data_; }
  std::size_t size() const { return size_; }
  bool holds(std::uintptr_t address) const {
    const auto start = reinterpret_cast<std::uintptr_t>(data_);
    return address >= start && address < start + size_;
  }

 private:
  unsigned char* data_;
  std::size_t size_;
};

// Whether the needle starts at bytes: unmasked on the fly, so that it never
// lies anywhere in the clear.
bool MatchesAt(const unsigned char* bytes, std::string_view masked, std::size_t stride) {
  for (std::size_t k = 0; k < masked.size(); ++k) {
    // For 'A', 0x41 exclusive-or 0x5A is 0x1B, the byte MaskSecret stores.
    if ((bytes[k * stride] ^ kSecretMask) != static_cast<unsigned char>(masked[k])) return false;
    if (stride == 2 && bytes[k * 2 + 1] != 0) return false;
  }
  return true;
}

}  // namespace

std::string MaskSecret(std::string_view text) {
  std::string masked(text);
  for (char& c : masked) c = static_cast<char>(static_cast<unsigned char>(c) ^ kSecretMask);
  return masked;
}

std::vector<MemoryHit> FindInWritableMemory(std::string_view masked, bool utf16) {
  std::vector<MemoryHit> hits;
  if (masked.empty()) return hits;
  const std::size_t stride = utf16 ? 2 : 1;
  const std::size_t span = masked.size() * stride;
  const int mem = ::open("/proc/self/mem", O_RDONLY | O_CLOEXEC);
  if (mem < 0) throw std::runtime_error("cannot open /proc/self/mem");
  ScanBuffer buffer(4u << 20);
  for (const Region& region : WritableRegions()) {
    if (buffer.holds(region.start)) continue;
    // Chunks overlap by a needle's length, so that no match is cut in two.
    for (std::uintptr_t at = region.start; at < region.end;) {
      const std::size_t want = std::min<std::uintptr_t>(buffer.size(), region.end - at);
      // The file's offset is the address itself, and an unreadable page makes pread fail instead
      // of faulting the process.
      const ssize_t got = ::pread(mem, buffer.data(), want, static_cast<off_t>(at));
      if (got <= 0) break;  // a guard page, say
      const auto n = static_cast<std::size_t>(got);
      for (std::size_t i = 0; i + span <= n; ++i)
        if (MatchesAt(buffer.data() + i, masked, stride)) hits.push_back({at + i, region.name});
      // A chunk shorter than the needle holds no match, and n == span - 1 would advance by 0 and
      // loop forever.
      if (n < span || at + n >= region.end) break;
      // With span 10 and n 100 the last start tried is 90, so the next chunk begins at 91: 9 bytes
      // are read again, but no start is tried twice.
      at += n - span + 1;
    }
  }
  ::close(mem);
  return hits;
}

}  // namespace pw::test
