// The search index's words in several FTS5 tables (shards), so that a
// build writes them on several threads at once: one SQLite database has
// one writer. BuildShards reads and parses the articles on as many threads
// as there are shards, each writing its articles' words into a shard of
// its own in a temporary file beside the index (held from the start, on
// disk beyond a small cache, so that a build's memory does not grow with
// the archive), and hands the shards over for the index file to take in
// (ATTACH, then a copy of the FTS5 tables' contents). Which shard holds an article is recorded with
// it; sharded_bm25.h ranks over all of them as over one table.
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
  // Per shard, its file (held->path()), which holds it in table
  // "article_text" and is removed when the shards go.
  struct Shard {
    std::unique_ptr<HeldFile> held;
  };
  std::vector<Shard> shards;
};

// Reads fileNames (bare names in newsDir, each up to limit bytes) on
// shardCount threads into as many shards in newsDir. REQUIRES: files may be used
// from several threads.
BuiltShards BuildShards(FileSystem& files, const std::string& newsDir,
                        const std::vector<std::string>& fileNames, std::uint64_t limit,
                        int shardCount);

}  // namespace pw
