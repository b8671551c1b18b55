// news/index.sqlite: the full-text index (SQLite FTS5) of the stored
// articles' visible text, with the Newslist entry of each, so that a
// search names entries, best match first (FTS5's bm25 ranking). The index
// holds nothing that the articles and the Newslist do not: a missing or
// damaged one is built anew from them, and losing it loses nothing.
//
// The text itself is not kept (a contentless FTS5 table, a quarter of the
// size of one that keeps it): taking an article out needs its text, which
// is read again from its page, checked against a digest of what was
// indexed. An article whose text cannot be had so (its page gone or
// changed) leaves its words behind, matched by no entry; once those are
// many, the index wants to be built anew (wantsRebuild).
//
// The words stand in several FTS5 tables (index_shards.h), written at once
// by a build on every processor, and ranked over as over one table
// (sharded_bm25.h). A build writes a temporary beside the index, held by
// the FileSystem, and renames it over the index once complete; what a
// build cut short left is removed by the next.
//
// The file is opened through SQLite's own file layer, never through a link
// (SQLITE_OPEN_NOFOLLOW), which stands in here for the FileSystem's
// Links::kReplace; the links and leftovers around it are removed through
// the FileSystem. SQLite locks the file, so copies of the program in the
// same folder may use it at once. One NewsIndex is used by one thread (a
// build starts its own).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "app/records.h"
#include "app/workspace.h"
#include "archive/index_shards.h"
#include "archive/sharded_bm25.h"
#include "archive/sqlite_db.h"
#include "platform/file_system.h"
#include "platform/status.h"

namespace pw {

class NewsIndex {
 public:
  // Opens newsDir's index as it is, making nothing. NotFound when there is
  // none; an error, with damaged() set, for a file that is no index of
  // this version, or a link in its place.
  Status open(FileSystem& files, const std::string& newsDir);
  // Replaces whatever is at the index's place by an index of entries'
  // articles (each read up to limit bytes). An article that cannot be read
  // is left out; skipped counts them.
  Status rebuild(FileSystem& files, const std::string& newsDir, std::span<const NewsRecord> entries,
                 std::uint64_t limit, int& skipped);
  // Brings an open index in step with entries: articles of entries that
  // it lacks are read and added, entries whose text changed are renamed,
  // and what no entry names any more goes.
  Status sync(FileSystem& files, const std::string& newsDir, std::span<const NewsRecord> entries,
              std::uint64_t limit);
  // The visible text of an article's page as it is now, for its removal;
  // nothing when there is no page.
  using TextOf = std::function<std::optional<std::string>(const std::string& fileName)>;

  // Adds the article of entry, its visible text given; one indexed before
  // under the same file name (whose page is gone now) is left behind.
  Status put(const NewsRecord& entry, std::string_view text);
  // Takes the articles of fileNames out; names not there are passed over.
  Status remove(const std::vector<std::string>& fileNames, const TextOf& textOf);
  // True when so many articles were left behind that the ranking suffers.
  bool wantsRebuild();

  // True for the words (UTF-8) that hold something the index can match,
  // not only blanks and punctuation. REQUIRES: open.
  bool hasSearchableWord(const std::vector<std::string>& words);
  // The entries whose article holds every word (letter case and accents
  // ignored; each word as a whole, several words of one argument as a
  // phrase), best match first, ties in the order the articles came in.
  Status search(const std::vector<std::string>& words, std::vector<NewsRecord>& matches);

  // Set when the last failure came from a damaged file.
  bool damaged() const { return damaged_; }
  bool isOpen() const { return db_.isOpen(); }
  void close() { closeDb(); }

  NewsIndex();
  ~NewsIndex();
  NewsIndex(const NewsIndex&) = delete;
  NewsIndex& operator=(const NewsIndex&) = delete;

 private:
  Status fail(int code, const char* what);
  Status openFile(const std::string& path, bool create);
  Status checkSchema();
  Status build(FileSystem& files, const std::string& newsDir, std::span<const NewsRecord> entries,
               std::uint64_t limit, int& skipped);
  Status takeShard(int k, BuiltShards::Shard& shard);
  Status searchShards(const std::vector<std::string>& words, std::vector<NewsRecord>& matches);
  Status readTotals(std::int64_t& rows, std::int64_t& tokens);
  Status countHits(const std::vector<std::string>& words, std::vector<std::int64_t>& hits);
  Status insert(const NewsRecord& entry, std::string_view text);
  Status removeRows(const std::vector<std::string>& fileNames, const TextOf& textOf);
  Status removeAll();
  Status addLeftBehind(std::int64_t count);
  Status readCount(const char* sql, std::int64_t& count);
  struct SyncPlan;
  Status planSync(std::span<const NewsRecord> entries, SyncPlan& plan);
  Status rename(const std::vector<NewsRecord>& entries);
  // The list the index was last brought in step with, as a digest; empty
  // once an article came or went since.
  Status storedListDigest(std::string& digest);
  Status storeListDigest(const std::string& digest);
  void closeDb();

  std::string path_;
  SqliteDb db_;
  // Prepared once per connection; finalized before it closes.
  struct Statements;
  std::unique_ptr<Statements> statements_;
  bool damaged_ = false;
  int shards_ = 0;  // of the open index
};

// The text of a stored article's page (as the index takes it), read from
// newsDir up to limit bytes. REQUIRES: files outlives the function.
NewsIndex::TextOf StoredTextOf(FileSystem& files, const std::string& newsDir, std::uint64_t limit);

}  // namespace pw
