// The sources file. Input: the bytes of a sources file. Whatever it holds,
// the reader names a mistake or gives entries that keep its rules, and an
// entry's request never shows the value of a variable it uses.
#include <set>
#include <string>

#include "fuzz_support.h"
#include "sources/source_request.h"
#include "sources/sources_file.h"

namespace {

using pw::fuzz::Require;

constexpr char kSecret[] = "S3CRET-VALUE";

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text = pw::fuzz::Bytes(data, size);
  const pw::SourcesLoad load = pw::ParseSources(text, "/w/sources.toml", "sources.toml");
  if (!load.status.ok()) {
    Require(load.status.message().starts_with("sources.toml"), "a mistake not naming the file");
    Require(load.sources.classic(), "entries beside a mistake");
    return 0;
  }
  for (pw::AnswerKind kind : {pw::AnswerKind::kQuotes, pw::AnswerKind::kHeadlines}) {
    std::set<std::string> names;
    for (const pw::SourceEntry& entry : load.sources.entries(kind)) {
      Require(!entry.name.empty() && names.insert(entry.name).second, "an empty or second name");
      Require(entry.name.find('\n') == std::string::npos, "a name of two lines");
      Require(entry.url.find("{ticker}") != std::string::npos, "a url without {ticker}");
      Require((kind == pw::AnswerKind::kHeadlines) == (entry.format == pw::AnswerFormat::kFeed),
              "a format of the other kind");
      const bool mapped =
          entry.format == pw::AnswerFormat::kCsv || entry.format == pw::AnswerFormat::kJson;
      if (mapped) Require(entry.field(pw::QuoteField::kQuote).has_value(), "no quote mapped");
      pw::SourceRequest request;
      const pw::Status s = pw::ExpandRequest(
          entry, "T/ &", [](const char*) { return kSecret; }, request);
      if (s.ok() && entry.url.find(kSecret) == std::string::npos)
        Require(request.shownUrl.find(kSecret) == std::string::npos, "a value shown");
      if (!s.ok()) Require(s.message().find(kSecret) == std::string::npos, "a value in a message");
    }
  }
  return 0;
}
