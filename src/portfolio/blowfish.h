// The block cipher of the portfolio files: Blowfish with 16 rounds and the
// standard key schedule, in ECB mode, where each 8-byte block's two halves
// are little-endian 32-bit numbers (bytes 0-3 the left half, 4-7 the
// right). Other copies of the program read the files, so this byte order
// is binding. A context is plain data; any thread may use its own.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace pw {

struct BlowfishContext {
  std::uint32_t sBoxes[4][256];  // S-box 1 first
  std::uint32_t pArray[18];      // P1 to P18
};

// Mixes key into the initial tables. Key bytes are taken cyclically, so
// only the first 72 bytes of a longer key count. An empty key mixes
// nothing in (callers refuse empty passwords before this).
void BlowfishSetKey(BlowfishContext& context, std::string_view key);

// Process the first blocks * 8 bytes of buffer in place; bytes after the
// last whole block are not touched.
void BlowfishEncrypt(const BlowfishContext& context, char* buffer, std::size_t blocks);
void BlowfishDecrypt(const BlowfishContext& context, char* buffer, std::size_t blocks);

// Overwrites the context's key-dependent tables with zeros.
void BlowfishWipe(BlowfishContext& context);

}  // namespace pw
