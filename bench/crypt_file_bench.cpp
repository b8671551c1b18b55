// CryptFile on a 64 MB file against OpenSSL's Blowfish in ECB mode over
// the same bytes, in the same run: printed as a throughput ratio, ours
// over OpenSSL's (goal at least 1.0). CryptFile reads the file, encrypts,
// writes beside the destination, syncs it to disk and renames it; OpenSSL
// only encrypts the bytes in memory. The cipher alone is compared too, and
// CryptFile against its floor: the same file copied file to file, the copy
// synced to disk and renamed in the same way, without the cipher.

// OpenSSL 3 keeps the low-level Blowfish calls but marks them deprecated.
#define OPENSSL_SUPPRESS_DEPRECATED
#include <openssl/blowfish.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "bench_support.h"
#include "platform/posix_file_system.h"
#include "portfolio/blowfish.h"
#include "portfolio/crypt_file.h"

namespace {

constexpr std::size_t kFileBytes = 64u << 20;
constexpr int kRepetitions = 5;
constexpr char kPassword[] = "Portfolio password";

using Clock = std::chrono::steady_clock;

template <typename Work>
double BestMs(Work work) {
  auto best = Clock::duration::max();
  for (int rep = 0; rep < kRepetitions; ++rep) {
    auto t0 = Clock::now();
    work();
    best = std::min(best, Clock::now() - t0);
  }
  return pw::bench::Milliseconds(best);
}

void OpenSslEcb(const BF_KEY& key, std::string& bytes) {
  auto* p = reinterpret_cast<unsigned char*>(bytes.data());
  for (std::size_t i = 0; i + 8 <= bytes.size(); i += 8)
    BF_ecb_encrypt(p + i, p + i, &key, BF_ENCRYPT);
}

// Reads from, writes beside to, syncs and renames to to, as CryptFile does;
// false on a failure.
bool CopySynced(const std::string& from, const std::string& to) {
  const int in = ::open(from.c_str(), O_RDONLY | O_CLOEXEC);
  const std::string temp = to + ".tmp";
  const int out = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  bool ok = in >= 0 && out >= 0;
  static std::string buffer(1 << 20, '\0');
  for (ssize_t n; ok && (n = ::read(in, buffer.data(), buffer.size())) > 0;)
    ok = ::write(out, buffer.data(), static_cast<std::size_t>(n)) == n;
  ok = ok && ::fsync(out) == 0;
  if (in >= 0) ::close(in);
  if (out >= 0) ok = ::close(out) == 0 && ok;
  return ok && ::rename(temp.c_str(), to.c_str()) == 0;
}

}  // namespace

int main() {
  const std::string dir = pw::bench::MakeTempDir("pw-crypt-bench");
  const std::string clear = dir + "/clear", secret = dir + "/secret";
  std::string bytes(kFileBytes, '\0');
  std::mt19937 rng(1998);
  for (char& c : bytes) c = static_cast<char>(rng());
  std::ofstream(clear, std::ios::binary)
      .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));

  BF_KEY key;
  BF_set_key(&key, static_cast<int>(sizeof kPassword - 1),
             reinterpret_cast<const unsigned char*>(kPassword));
  pw::BlowfishContext context;
  pw::BlowfishSetKey(context, kPassword);

  pw::PosixFileSystem files;
  bool ok = true;
  // Both measured in turn, so that neither gets a quieter machine.
  double cryptFileMs = 1e300, openSslMs = 1e300, cipherMs = 1e300, copyMs = 1e300;
  const std::string copy = dir + "/copy";
  for (int round = 0; round < 2; ++round) {
    copyMs = std::min(copyMs, BestMs([&] { ok = ok && CopySynced(clear, copy); }));
    cryptFileMs = std::min(cryptFileMs, BestMs([&] {
                             ok = ok && pw::CryptFile(files, clear, secret, kPassword, false).ok();
                           }));
    openSslMs = std::min(openSslMs, BestMs([&] { OpenSslEcb(key, bytes); }));
    cipherMs = std::min(
        cipherMs, BestMs([&] { pw::BlowfishEncrypt(context, bytes.data(), bytes.size() / 8); }));
  }
  const bool sized = std::filesystem::file_size(secret) == kFileBytes;
  std::filesystem::remove_all(dir);
  if (!ok || !sized) {
    std::fprintf(stderr, "crypt file: CryptFile failed\n");
    return 1;
  }
  const double mb = static_cast<double>(kFileBytes) / (1 << 20);
  std::printf(
      "crypt file: %.2f x OpenSSL BF-ECB throughput (CryptFile %.0f ms file to file, OpenSSL %.0f "
      "ms in memory; %.0f MB)\n",
      openSslMs / cryptFileMs, cryptFileMs, openSslMs, mb);
  std::printf("crypt file: cipher alone %.2f x OpenSSL BF-ECB throughput (%.0f ms in memory)\n",
              openSslMs / cipherMs, cipherMs);
  std::printf(
      "crypt file: %.2f x its floor, the same file copied, synced and renamed without the cipher "
      "(%.0f ms)\n",
      cryptFileMs / copyMs, copyMs);
  return 0;
}
