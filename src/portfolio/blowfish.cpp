/*
 * Runs Blowfish in place over a caller's buffer. BlowfishSetKey must fill the context first: it
 * copies the initial tables, folds the key into the subkeys, then replaces every table entry with
 * cipher output. Encryption and decryption only read the context and share one template, which
 * differs in subkey order and takes four blocks at a time, then the rest singly.
 */
#include "portfolio/blowfish.h"

#include <string.h>

#include <bit>
#include <cstring>

#include "portfolio/blowfish_tables.h"

namespace pw {

namespace {

using Word = std::uint32_t;
using SBoxes = Word[4][256];

// Each byte of x, highest first, indexes its own S-box. The sums wrap modulo 2^32, and the order
// add, xor, add is part of the cipher.
inline Word F(const SBoxes& s, Word x) {
  return ((s[0][x >> 24] + s[1][(x >> 16) & 0xFF]) ^ s[2][(x >> 8) & 0xFF]) + s[3][x & 0xFF];
}

inline Word LoadLittle(const char* p) {
  Word w;
  // memcpy, because the buffer need not be aligned for a Word.
  std::memcpy(&w, p, sizeof w);
  if constexpr (std::endian::native == std::endian::big) w = __builtin_bswap32(w);
  return w;
}

inline void StoreLittle(char* p, Word w) {
  if constexpr (std::endian::native == std::endian::big) w = __builtin_bswap32(w);
  std::memcpy(p, &w, sizeof w);
}

// One block as two numbers, for the key schedule.
void EncryptHalves(const BlowfishContext& c, Word& left, Word& right) {
  Word l = left, r = right;
  for (int i = 0; i < 16; i += 2) {
    l ^= c.pArray[i];
    r ^= F(c.sBoxes, l);
    r ^= c.pArray[i + 1];
    l ^= F(c.sBoxes, r);
  }
  // The loop alternates the halves' roles instead of swapping them, so they cross over here.
  left = r ^ c.pArray[17];
  right = l ^ c.pArray[16];
}

// Rounds run over N independent blocks at once: one block's rounds wait on
// each other's table look-ups, N blocks keep the processor busy meanwhile.
// Decryption is encryption with the subkeys in reverse order.
template <std::size_t N, bool kDecrypt>
inline void ProcessGroup(const BlowfishContext& c, char* data) {
  const Word* p = c.pArray;
  // When decrypting, key(0) is p[17] and key(17) is p[0].
  auto key = [p](int i) { return kDecrypt ? p[17 - i] : p[i]; };
  Word l[N], r[N];
#pragma GCC unroll 8
  for (std::size_t k = 0; k < N; ++k) {
    l[k] = LoadLittle(data + 8 * k);
    r[k] = LoadLittle(data + 8 * k + 4);
  }
#pragma GCC unroll 8
  for (int i = 0; i < 16; i += 2) {
    const Word a = key(i), b = key(i + 1);
#pragma GCC unroll 8
    for (std::size_t k = 0; k < N; ++k) {
      l[k] ^= a;
      r[k] ^= F(c.sBoxes, l[k]);
      r[k] ^= b;
      l[k] ^= F(c.sBoxes, r[k]);
    }
  }
  const Word last = key(16), final = key(17);
#pragma GCC unroll 8
  for (std::size_t k = 0; k < N; ++k) {
    StoreLittle(data + 8 * k, r[k] ^ final);
    StoreLittle(data + 8 * k + 4, l[k] ^ last);
  }
}

template <bool kDecrypt>
void Process(const BlowfishContext& context, char* buffer, std::size_t blocks) {
  constexpr std::size_t kGroup = 4;
  std::size_t b = 0;
  // Ten blocks run as two groups of four and two single ones.
  for (; b + kGroup <= blocks; b += kGroup) ProcessGroup<kGroup, kDecrypt>(context, buffer + 8 * b);
  for (; b < blocks; ++b) ProcessGroup<1, kDecrypt>(context, buffer + 8 * b);
}

}  // namespace

void BlowfishSetKey(BlowfishContext& context, std::string_view key) {
  std::memcpy(context.pArray, kBlowfishInitialP, sizeof context.pArray);
  std::memcpy(context.sBoxes, kBlowfishInitialS, sizeof context.sBoxes);
  if (!key.empty()) {
    std::size_t j = 0;
    for (Word& subkey : context.pArray) {
      Word data = 0;
      for (int k = 0; k < 4; ++k) {
        // The cast keeps bytes from 0x80 up from sign-extending over those already shifted in. j
        // carries on between subkeys: the key "abc" gives a b c a, then b c a b.
        data = (data << 8) | static_cast<unsigned char>(key[j]);
        j = (j + 1) % key.size();
      }
      subkey ^= data;
    }
  }
  // l and r are never reset: each call encrypts the previous output under tables already partly
  // replaced, so the order of both loops is binding.
  Word l = 0, r = 0;
  for (int i = 0; i < 18; i += 2) {
    EncryptHalves(context, l, r);
    context.pArray[i] = l;
    context.pArray[i + 1] = r;
  }
  for (auto& box : context.sBoxes) {
    for (int i = 0; i < 256; i += 2) {
      EncryptHalves(context, l, r);
      box[i] = l;
      box[i + 1] = r;
    }
  }
}

void BlowfishEncrypt(const BlowfishContext& context, char* buffer, std::size_t blocks) {
  Process<false>(context, buffer, blocks);
}

void BlowfishDecrypt(const BlowfishContext& context, char* buffer, std::size_t blocks) {
  Process<true>(context, buffer, blocks);
}

void BlowfishWipe(BlowfishContext& context) {
  // Not memset: that may be left out, since nothing reads the zeros.
  ::explicit_bzero(&context, sizeof context);
}

}  // namespace pw
