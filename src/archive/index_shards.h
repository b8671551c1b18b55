// The search index's words in several FTS5 tables (shards), so that a
// build writes them on several threads at once: one SQLite database has
// one writer. BuildShards reads and parses the articles on as many threads
// as there are shards, each writing its articles' words into a shard of
// its own in a database in memory, and hands the shards over as database
// images for the index file to take in (ATTACH, then a copy of the FTS5
// tables' contents). Which shard holds an article is recorded with it;
// sharded_bm25.h ranks over all of them as over one table.
#pragma once

#include <sqlite3.h>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/file_system.h"
#include "platform/status.h"

namespace pw {

// More shards cost a search more queries than they save a build.
inline constexpr int kMostShards = 16;

// The shards for an index of articles articles on this machine.
int ShardCountFor(std::size_t articles);

// The FTS5 table of a shard: the index's words, not its text.
std::string ShardTableSql(const std::string& name);
std::string ShardTableName(int shard);

// Of a whole article's text, so that its removal can tell the text it was
// indexed with.
std::int64_t TextDigest(std::string_view text);

struct SqliteFree {
  void operator()(unsigned char* p) const { sqlite3_free(p); }
};

struct BuiltShards {
  Status status;  // an SQLite failure; the shards are then of no use
  // Per article asked for: why it could not be read, or its text's digest
  // and shard; its row in the shard is its place in the list plus one.
  struct Article {
    Status read;
    std::int64_t digest = 0;
    int shard = 0;
  };
  std::vector<Article> articles;
  // Per shard, an image of the database that holds it in table
  // "article_text" (sqlite3_serialize's, for sqlite3_deserialize).
  struct Image {
    std::unique_ptr<unsigned char, SqliteFree> bytes;
    sqlite3_int64 size = 0;
  };
  std::vector<Image> shards;
};

// Reads fileNames (bare names in newsDir, each up to limit bytes) on
// shardCount threads into as many shards. REQUIRES: files may be used
// from several threads.
BuiltShards BuildShards(FileSystem& files, const std::string& newsDir,
                        const std::vector<std::string>& fileNames, std::uint64_t limit,
                        int shardCount);

}  // namespace pw
