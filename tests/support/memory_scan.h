// Looks for bytes in this process's own writable memory (heap, stacks,
// data of every library), read through /proc/self/mem: for tests that a
// secret leaves no copy behind. Linux only.
//
// The bytes are given masked (each one exclusive-or mask), so that the
// needle itself never lies in memory in the clear and is not found as a
// copy. The scan's own buffer is left out, and so is any mapping larger
// than 4 GiB (address space reserved, as a sanitizer's shadow is, rather
// than memory in use). Any thread may call it; other threads keep running
// meanwhile.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace pw::test {

inline constexpr unsigned char kSecretMask = 0x5A;

// Each byte of text exclusive-or kSecretMask.
std::string MaskSecret(std::string_view text);

struct MemoryHit {
  std::uintptr_t address;
  std::string region;  // the mapping's name in /proc/self/maps ("[heap]", a library), or ""
};

// Every place in writable memory where the unmasked bytes of masked occur,
// as one run of 8-bit bytes, or as UTF-16 code units (each byte followed
// by a zero byte) when utf16 is set.
std::vector<MemoryHit> FindInWritableMemory(std::string_view masked, bool utf16 = false);

}  // namespace pw::test
