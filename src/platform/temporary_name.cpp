/*
 * Makes temporary names and takes them apart again; both directions share the mark, digit count
 * and alphabet, so a change to these affects both.
 */
#include "platform/temporary_name.h"

#include <cstdint>
#include <random>

namespace pw {

namespace {

constexpr std::string_view kTempMark = ".tmp";
constexpr std::size_t kTempDigits = 8;
constexpr std::string_view kDigits = "0123456789abcdef";

}  // namespace

std::string TemporaryNameFor(const std::string& target) {
  static thread_local std::mt19937_64 rng{std::random_device{}()};
  std::string name = target + std::string(kTempMark);
  std::uint64_t r = rng();
  for (std::size_t i = 0; i < kTempDigits; ++i) {
    // The low four bits pick a digit and the shift brings up the next four.
    name += kDigits[r & 15];
    r >>= 4;
  }
  return name;
}

std::string_view TemporaryTarget(std::string_view name) {
  const std::size_t tail = kTempMark.size() + kTempDigits;
  // The tail is 4 + 8 = 12 characters; a name of just those has no target.
  if (name.size() <= tail) return {};
  const std::string_view digits = name.substr(name.size() - kTempDigits);
  if (digits.find_first_not_of(kDigits) != std::string_view::npos) return {};
  if (name.substr(name.size() - tail, kTempMark.size()) != kTempMark) return {};
  return name.substr(0, name.size() - tail);
}

}  // namespace pw
