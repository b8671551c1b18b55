// The cipher against the published test vectors and against OpenSSL's
// Blowfish, the reference implementation of the same algorithm.
#include "portfolio/blowfish.h"

// OpenSSL 3 keeps the low-level Blowfish calls but marks them deprecated.
#define OPENSSL_SUPPRESS_DEPRECATED
#include <gtest/gtest.h>
#include <openssl/blowfish.h>

#include <random>
#include <string>

namespace pw {
namespace {

// Reads two digits at a time, so "4EF9" gives the bytes 0x4E and 0xF9. An odd last digit is
// ignored.
std::string FromHex(std::string_view hex) {
  std::string bytes;
  for (std::size_t i = 0; i + 1 < hex.size(); i += 2)
    bytes += static_cast<char>(std::stoi(std::string(hex.substr(i, 2)), nullptr, 16));
  return bytes;
}

// The published vectors and OpenSSL read each half big-endian; our file
// format reads it little-endian. Reversing each half's four bytes maps one
// view onto the other.
std::string SwapHalves(std::string blocks) {
  // The bytes 01 23 45 67 89 AB CD EF become 67 45 23 01 EF CD AB 89. Doing it twice restores the
  // input, so the same function converts in both directions. Fewer than four bytes at the end stay
  // as they are.
  for (std::size_t i = 0; i + 4 <= blocks.size(); i += 4) {
    std::swap(blocks[i], blocks[i + 3]);
    std::swap(blocks[i + 1], blocks[i + 2]);
  }
  return blocks;
}

TEST(Blowfish, PublishedVectorsInTheBigEndianView) {
  // Eric Young's vectors: key, clear text, cipher text.
  const char* vectors[][3] = {
      {"0000000000000000", "0000000000000000", "4EF997456198DD78"},
      {"FFFFFFFFFFFFFFFF", "FFFFFFFFFFFFFFFF", "51866FD5B85ECB8A"},
      {"3000000000000000", "1000000000000001", "7D856F9A613063F2"},
      {"1111111111111111", "1111111111111111", "2466DD878B963C9D"},
      {"0123456789ABCDEF", "1111111111111111", "61F9C3802281B096"},
      {"1111111111111111", "0123456789ABCDEF", "7D0CC630AFDA1EC7"},
      {"FEDCBA9876543210", "0123456789ABCDEF", "0ACEAB0FC6A0A28D"},
      {"7CA110454A1A6E57", "01A1D6D039776742", "59C68245EB05282B"},
      {"0131D9619DC1376E", "5CD54CA83DEF57DA", "B1B8CC0B250F09A0"},
      {"07A1133E4A0B2686", "0248D43806F67172", "1730E5778BEA1DA4"},
      {"3849674C2602319E", "51454B582DDF440A", "A25E7856CF2651EB"},
      {"04B915BA43FEB5B6", "42FD443059577FA2", "353882B109CE8F1A"},
      {"0113B970FD34F2CE", "059B5E0851CF143A", "48F4D0884C379918"},
      {"0170F175468FB5E6", "0756D8E0774761D2", "432193B78951FC98"},
      {"43297FAD38E373FE", "762514B829BF486A", "13F04154D69D1AE5"},
      {"07A7137045DA2A16", "3BDD119049372802", "2EEDDA93FFD39C79"},
      {"04689104C2FD3B2F", "26955F6835AF609A", "D887E0393C2DA6E3"},
      {"37D06BB516CB7546", "164D5E404F275232", "5F99D04F5B163969"},
      {"1F08260D1AC2465E", "6B056E18759F5CCA", "4A057A3B24D3977B"},
      {"584023641ABA6176", "004BD6EF09176062", "452031C1E4FADA8E"},
      {"025816164629B007", "480D39006EE762F2", "7555AE39F59B87BD"},
      {"49793EBC79B3258F", "437540C8698F3CFA", "53C55F9CB49FC019"},
      {"4FB05E1515AB73A7", "072D43A077075292", "7A8E7BFA937E89A3"},
      {"49E95D6D4CA229BF", "02FE55778117F12A", "CF9C5D7A4986ADB5"},
      {"018310DC409B26D6", "1D9D5C5018F728C2", "D1ABB290658BC778"},
      {"1C587F1C13924FEF", "305532286D6F295A", "55CB3774D13EF201"},
      {"0101010101010101", "0123456789ABCDEF", "FA34EC4847B268B2"},
  };
  for (const auto& v : vectors) {
    SCOPED_TRACE(v[0]);
    BlowfishContext context;
    BlowfishSetKey(context, FromHex(v[0]));
    // The key is not swapped, only the data: the two views differ in how they read a block, not in
    // how they read the key.
    std::string block = SwapHalves(FromHex(v[1]));
    // Works in place, and the last argument counts blocks of eight bytes, not bytes.
    BlowfishEncrypt(context, block.data(), 1);
    EXPECT_EQ(SwapHalves(block), FromHex(v[2]));
    // Decrypting uses the same context, so encrypting must have left the key schedule unchanged.
    BlowfishDecrypt(context, block.data(), 1);
    EXPECT_EQ(SwapHalves(block), FromHex(v[1]));
  }
}

// Takes the generator by reference, so successive calls continue one sequence and do not repeat
// the same bytes.
std::string RandomBytes(std::mt19937& rng, std::size_t n) {
  std::string bytes(n, '\0');
  for (char& c : bytes) c = static_cast<char>(rng());
  return bytes;
}

// Encrypts or decrypts with OpenSSL, block by block and with no chaining between blocks. It works
// on its own copy of the text and leaves a last partial block alone, as our functions are expected
// to do.
std::string OpenSslEcb(const std::string& key, std::string blocks, int mode) {
  BF_KEY schedule;
  BF_set_key(&schedule, static_cast<int>(key.size()),
             reinterpret_cast<const unsigned char*>(key.data()));
  auto* p = reinterpret_cast<unsigned char*>(blocks.data());
  for (std::size_t i = 0; i + 8 <= blocks.size(); i += 8)
    BF_ecb_encrypt(p + i, p + i, &schedule, mode);
  return blocks;
}

TEST(Blowfish, AgreesWithOpenSslUnderOurByteOrder) {
  // The fixed seed gives the same keys and texts on each run, so a failure can be repeated.
  std::mt19937 rng(7);
  // The lengths run past 72 on purpose. OpenSSL also uses no more than the first 72 bytes of a
  // key, so the two must still agree there.
  for (std::size_t keyLength = 1; keyLength <= 80; ++keyLength) {
    for (int round = 0; round < 4; ++round) {
      SCOPED_TRACE(testing::Message() << "key of " << keyLength << " bytes, round " << round);
      const std::string key = RandomBytes(rng, keyLength);
      // Between 0 and 12 blocks, so a call with nothing to encrypt is covered too.
      const std::size_t blocks = rng() % 13;
      // Between 0 and 7 bytes, never a whole block.
      const std::string tail = RandomBytes(rng, rng() % 8);
      const std::string clear = RandomBytes(rng, 8 * blocks) + tail;

      BlowfishContext context;
      BlowfishSetKey(context, key);
      std::string ours = clear;
      BlowfishEncrypt(context, ours.data(), blocks);
      // OpenSSL gets the text in its own byte order and its answer is turned back into ours. A
      // tail of four bytes or more is swapped along, but only the whole blocks are compared.
      const std::string reference = SwapHalves(OpenSslEcb(key, SwapHalves(clear), BF_ENCRYPT));
      ASSERT_EQ(ours.substr(0, 8 * blocks), reference.substr(0, 8 * blocks));
      ASSERT_EQ(ours.substr(8 * blocks), tail);  // bytes after the last block untouched

      BlowfishDecrypt(context, ours.data(), blocks);
      // Compares the tail as well, so decrypting must not touch it either.
      ASSERT_EQ(ours, clear);
    }
  }
}

TEST(Blowfish, KeyLongerThan72BytesActsAsItsFirst72) {
  std::mt19937 rng(73);
  const std::string key = RandomBytes(rng, 73);
  const std::string clear = RandomBytes(rng, 64);
  // Blowfish mixes the key into 18 subkeys of four bytes, which makes 72 bytes; a longer key has
  // nothing left to act on. A shorter key starts again from its first byte, so with 71 bytes the
  // 72nd place takes the first key byte.
  BlowfishContext longKey, first72, first71;
  BlowfishSetKey(longKey, key);
  BlowfishSetKey(first72, key.substr(0, 72));
  BlowfishSetKey(first71, key.substr(0, 71));
  std::string a = clear, b = clear, c = clear;
  // Eight blocks are the whole 64 bytes.
  BlowfishEncrypt(longKey, a.data(), 8);
  BlowfishEncrypt(first72, b.data(), 8);
  BlowfishEncrypt(first71, c.data(), 8);
  EXPECT_EQ(a, b);
  EXPECT_NE(b, c);  // the 72nd byte still counts
}

}  // namespace
}  // namespace pw
