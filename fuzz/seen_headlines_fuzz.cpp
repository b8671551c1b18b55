// seen.txt, the headlines printed as new.
// Input: the file. Each of its keys (the lines, split at line feeds only,
// the last 100,000) is known after a load; a save keeps every one of them
// byte for byte, and a second load knows the same and no more.
#include <algorithm>
#include <string>

#include "alerts/seen_headlines.h"
#include "fuzz_support.h"

namespace {

using pw::fuzz::Require;

std::vector<std::string_view> Keys(std::string_view text) {
  std::vector<std::string_view> keys;
  while (!text.empty()) {
    const std::size_t end = std::min(text.find('\n'), text.size());
    if (end > 0) keys.push_back(text.substr(0, end));
    text.remove_prefix(std::min(end + 1, text.size()));
  }
  return keys;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text = pw::fuzz::Bytes(data, size);
  const std::string path = pw::fuzz::ScratchFile("seen.txt");
  pw::fuzz::WriteWhole(path, text);
  pw::SeenHeadlines seen;
  Require(seen.load(pw::fuzz::Files(), path).ok(), "a plain file that could not be read");
  const std::vector<std::string_view> keys = Keys(text);
  for (std::string_view key : keys) Require(!seen.markNew(key), "a key of the file taken for new");
  Require(seen.marked() == 0, "keys marked that were in the file");
  Require(seen.save(pw::fuzz::Files(), path).ok(), "seen.txt could not be written");
  std::string expected;
  const std::size_t first =
      keys.size() > pw::kSeenHeadlinesKept ? keys.size() - pw::kSeenHeadlinesKept : 0;
  for (std::size_t i = first; i < keys.size(); ++i) expected.append(keys[i]).append("\n");
  Require(pw::fuzz::ReadWhole(path) == expected, "the keys not kept byte for byte");
  pw::SeenHeadlines again;
  Require(again.load(pw::fuzz::Files(), path).ok(), "the saved file could not be read");
  for (std::string_view key : keys) Require(!again.markNew(key), "a saved key taken for new");
  const std::string_view other = "a key of no file\r";
  const bool inFile = std::find(keys.begin(), keys.end(), other) != keys.end();
  Require(again.markNew(other) != inFile, "a new key taken for known, or a known one for new");
  return 0;
}
