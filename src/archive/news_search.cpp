/*
 * Runs one search from opening the index to the narrowed list of entries, and splits entry texts
 * into day and ticker. SearchNews opens, syncs and searches in that order; when one of these steps
 * meets a damaged index, mend builds it anew, at most once per call. A failure that remains ends
 * the search with its status.
 */
#include "archive/news_search.h"

#include "archive/news_index.h"
#include "platform/charset_decoding.h"
#include "platform/cp1252_text.h"

namespace pw {

namespace {

// An empty field of the query lets every entry through; a set one must equal the parsed part
// exactly, letter case included.
bool Wanted(const NewsRecord& match, const NewsQuery& query) {
  return (query.ticker.empty() || EntryTicker(match.text) == query.ticker) &&
         (query.dayKey.empty() || EntryDay(match.text) == query.dayKey);
}

}  // namespace

std::string EntryDay(std::string_view text) {
  const std::size_t colon = text.find(": ");
  return colon == std::string_view::npos ? std::string() : std::string(text.substr(0, colon));
}

std::string EntryTicker(std::string_view text) {
  const std::size_t colon = text.find(": ");
  if (colon == std::string_view::npos) return {};
  const std::size_t start = colon + 2;
  // Sought from behind the colon, and the first dash ends the ticker: "980608: ACME - Up - again"
  // gives "ACME".
  const std::size_t dash = text.find(" - ", start);
  if (dash == std::string_view::npos) return {};
  return std::string(text.substr(start, dash - start));
}

std::string WordAsUtf8(std::string_view word) {
  return IsValidUtf8(word) ? std::string(word) : Cp1252ToUtf8(word);
}

NewsSearchResult SearchNews(FileSystem& files, const std::string& newsDir,
                            std::span<const NewsRecord> entries, bool listStands,
                            const NewsQuery& query, std::uint64_t limit) {
  NewsSearchResult result;
  NewsIndex index;
  auto rebuild = [&] {
    result.rebuilt = true;
    int skipped = 0;
    return index.rebuild(files, newsDir, entries, limit, skipped);
  };
  // A damaged index is built anew, once; the search runs on the new one.
  auto mend = [&](Status s) {
    // result.rebuilt doubles as the guard: damage met after a rebuild is returned as a failure, so
    // this cannot loop.
    if (s.ok() || !index.damaged() || result.rebuilt) return s;
    result.damaged = true;
    return rebuild();
  };
  Status s = index.open(files, newsDir);
  // Built anew also when too many removed articles left their words behind.
  if (s.isNotFound() || (s.ok() && index.wantsRebuild())) s = rebuild();
  s = mend(s);
  // An index just built came from these same entries, so it is not synced again.
  if (s.ok() && listStands && !result.rebuilt) s = mend(index.sync(files, newsDir, entries, limit));
  if (!s.ok()) {
    result.status = s;
    return result;
  }
  std::vector<NewsRecord> matches;
  s = index.search(query.words, matches);
  if (!s.ok() && (s = mend(s)).ok()) s = index.search(query.words, matches);
  if (!s.ok()) {
    result.status = s;
    return result;
  }
  // Words that found something hold something to search for.
  if (matches.empty() && !index.hasSearchableWord(query.words)) {
    result.noWords = true;
    return result;
  }
  for (NewsRecord& m : matches)
    if (Wanted(m, query)) result.matches.push_back(std::move(m));
  return result;
}

}  // namespace pw
