// The stored form of an article. Input: the page's address on the first
// line, the page after it. Whatever the page, the stored form must hold
// no code when read again; its resources must be distinct fetchable
// addresses; a page without a tag must be kept byte for byte, with the
// policy put in; and storing the stored form again must change nothing but add
// one more policy.
#include <map>
#include <set>
#include <string>

#include "archive/article_rewrite.h"
#include "archive/url_reference.h"
#include "fuzz_support.h"

namespace {

using pw::fuzz::Require;

void CheckResources(const pw::ArticleRewrite& rewrite) {
  std::set<std::string> seen;
  for (const pw::ArticleResource& r : rewrite.resources()) {
    Require(pw::FetchableAddress(r.address) == r.address, "a resource that cannot be fetched");
    Require(seen.insert(r.address).second, "a resource named twice");
  }
  Require(rewrite.resources().size() <= 100'000 || rewrite.readable(), "resources of no page");
}

std::string WithoutEscapes(std::string_view page) {
  std::string out;
  for (char c : page)
    if (c != '\x1B') out += c;
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view input = pw::fuzz::Bytes(data, size);
  const std::string address(pw::fuzz::TakeLine(input));
  const std::string page(input);

  const pw::ArticleRewrite rewrite(page, address);
  CheckResources(rewrite);
  std::map<std::string, std::string> local;
  for (std::size_t i = 0; i < rewrite.resources().size(); ++i)
    local[rewrite.resources()[i].address] = "news0_files/" + std::to_string(i) + ".img";
  const std::string policy(pw::kStoredPagePolicy);
  for (const std::string& stored : {rewrite.apply({}), rewrite.apply(local)}) {
    Require(pw::CodeEdits(stored).empty(), "a stored page that still holds code");
    Require(stored.find(policy) != std::string::npos, "a stored page without its policy");
  }

  const bool plain = page.find('<') == std::string::npos && page.find('&') == std::string::npos &&
                     page.substr(0, 2) != "\xFF\xFE" && page.substr(0, 2) != "\xFE\xFF" &&
                     page.substr(0, 3) != "\xEF\xBB\xBF";
  if (plain) {
    std::string kept = rewrite.apply({});
    const std::size_t at = kept.find(policy);
    Require(at != std::string::npos, "a page without tags lost its policy");
    kept.erase(at, policy.size());
    Require(kept == WithoutEscapes(page), "a page without tags changed");
  }

  const std::string stored = rewrite.apply(local);
  std::string again = pw::ArticleRewrite(stored, address).apply({});
  const std::size_t at = again.find(policy);
  Require(at != std::string::npos, "a page stored twice without its policy");
  again.erase(at, policy.size());
  Require(again == stored, "storing a stored page changed it");
  return 0;
}
