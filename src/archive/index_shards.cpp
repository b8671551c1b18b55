/*
 * Fills FTS5 tables in parallel, one temporary SQLite file per thread. The threads share a counter
 * of the next article, a failure flag and the result vectors, and need no lock because each writes
 * only to its own shard's slots and to the articles it took. A failure in one makes the others
 * stop taking articles. The caller gets the results only after every thread has ended.
 */
#include "archive/index_shards.h"

#include <algorithm>
#include <atomic>
#include <thread>

#include "app/workspace.h"
#include "archive/article_text.h"
#include "archive/sqlite_db.h"
#include "archive/text_digest.h"
#include "platform/process.h"

namespace pw {

namespace {

// One thread's shard: its words only, written in one transaction with a
// hash table large enough that FTS5 writes and merges few segments. A
// build cut short is thrown away whole, so the file has no journal and is
// never synced.
class ShardWriter {
 public:
  int open(const std::string& path) {
    int code = db_.open(path, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOFOLLOW | SQLITE_OPEN_NOMUTEX);
    // The page size counts only while the file has no tables, so this comes before the table is
    // made.
    if (code == SQLITE_OK)
      code = db_.exec(
          "PRAGMA journal_mode = OFF; PRAGMA synchronous = OFF; PRAGMA page_size = 65536;"
          "PRAGMA cache_size = -2048");
    if (code == SQLITE_OK) code = db_.exec(ShardTableSql("article_text").c_str());
    if (code == SQLITE_OK)
      code = db_.exec(
          "BEGIN; INSERT INTO article_text(article_text, rank) VALUES('hashsize', 4194304)");
    if (code == SQLITE_OK)
      code = insert_.prepare(db_, "INSERT INTO article_text(rowid, body) VALUES(?1, ?2)");
    return code;
  }
  int add(std::int64_t row, std::string_view text) {
    insert_.reset();
    insert_.bindInt(1, row);
    insert_.bindText(2, text);
    const int code = insert_.step();
    return code == SQLITE_DONE ? SQLITE_OK : code;
  }
  int finish() {
    // SQLite does not fully close a database that still has a prepared statement, so this one goes
    // first.
    insert_.finalize();
    const int code = db_.exec("COMMIT");
    db_.close();
    return code;
  }
  std::string error(int code) const { return db_.error(code); }

 private:
  SqliteDb db_;
  SqliteStatement insert_;
};

}  // namespace

int ShardCountFor(std::size_t articles) {
  const unsigned hardware = UsableProcessors();
  // Small lists get few shards: 10 articles give at most 10 / 4 + 1 = 3, and none still gives 1.
  return static_cast<int>(
      std::min<std::size_t>({hardware, static_cast<std::size_t>(kMostShards), articles / 4 + 1}));
}

std::string ShardTableSql(const std::string& name) {
  // Both the shard files and the index use this text, since takeShard copies the underlying tables
  // as they are. The tokenizer must match the one in hasSearchableWord.
  return "CREATE VIRTUAL TABLE " + name +
         " USING fts5(body, content = '', tokenize = 'unicode61 remove_diacritics 2')";
}

std::string ShardTableName(int shard) {
  return "article_text_" + std::to_string(shard);
}

BuiltShards BuildShards(FileSystem& files, const std::string& newsDir,
                        const std::vector<std::string>& fileNames, std::uint64_t limit,
                        int shardCount) {
  BuiltShards built;
  built.articles.resize(fileNames.size());
  built.shards.resize(static_cast<std::size_t>(shardCount));
  std::vector<Status> failures(static_cast<std::size_t>(shardCount));
  std::atomic<bool> failed{false};
  std::atomic<std::size_t> next{0};
  // Each thread takes the next article not yet taken, so that one held up
  // (by another program on its processor) holds up no other.
  auto work = [&](int shard) {
    BuiltShards::Shard& mine = built.shards[static_cast<std::size_t>(shard)];
    if (Status held = files.holdTemporary(newsDir + kIndexShardTarget, mine.held); !held.ok()) {
      failed = true;
      failures[static_cast<std::size_t>(shard)] = held;
      return;
    }
    ShardWriter writer;
    int code = writer.open(mine.held->path());
    std::string text;
    for (std::size_t i = 0; code == SQLITE_OK && !failed && (i = next++) < fileNames.size();) {
      BuiltShards::Article& a = built.articles[i];
      a.read = ReadArticleText(files, newsDir, fileNames[i], limit, text);
      // An unreadable article does not fail the build; its row number stays unused and its shard
      // stays 0.
      if (!a.read.ok()) continue;
      a.digest = TextDigest(text);
      a.shard = shard;
      // Rows are numbered across all shards: the third name is row 3 wherever it lands, matching
      // the article id that NewsIndex::build gives it.
      code = writer.add(static_cast<std::int64_t>(i) + 1, text);
    }
    if (code == SQLITE_OK) code = writer.finish();
    if (code != SQLITE_OK) {
      failed = true;
      failures[static_cast<std::size_t>(shard)] = Status::Error(writer.error(code));
    }
  };
  {
    // Leaving this block joins the threads, so the failures below are read when complete. The
    // calling thread fills shard 0, so shardCount must be at least 1.
    std::vector<std::jthread> threads;
    for (int t = 1; t < shardCount; ++t) threads.emplace_back(work, t);
    work(0);
  }
  for (const Status& s : failures)
    if (!s.ok()) built.status = s;
  return built;
}

}  // namespace pw
