#include "archive/news_index.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <set>
#include <tuple>

#include "app/workspace.h"
#include "archive/article_text.h"
#include "archive/index_shards.h"
#include "archive/sharded_bm25.h"
#include "archive/text_digest.h"
#include "archive/text_extraction.h"
#include "platform/leftover_temporaries.h"

namespace pw {

namespace {

// The index's version; an index of another one is built anew.
constexpr int kIndexVersion = 2;

// text_digest: of the text the article was indexed with, so that its
// removal gives exactly that text or none; shard: the FTS5 table that
// holds its words, article_text_<shard>, one of as many as the state's
// 'shards' says.
constexpr char kSchema[] =
    "CREATE TABLE article(id INTEGER PRIMARY KEY, file BLOB NOT NULL UNIQUE, "
    "entry BLOB NOT NULL, text_digest INTEGER NOT NULL, shard INTEGER NOT NULL);"
    "CREATE TABLE state(name TEXT PRIMARY KEY, value BLOB NOT NULL);";

// Articles left behind past which the index is built anew: a quarter of
// those indexed, and some.
constexpr std::int64_t kLeftBehindAllowance = 50;

// What follows an article that came or went: the list is no longer known.
constexpr char kForgetList[] = "DELETE FROM state WHERE name = 'list'";

// What a file of the index leaves beside it while it is written.
constexpr const char* kCompanions[] = {"-journal", "-wal", "-shm"};

std::string Phrase(std::string_view word) {
  std::string out = "\"";
  for (char c : word) {
    if (c == '"') out += '"';
    out += c;
  }
  return out + "\"";
}

std::string MatchExpression(const std::vector<std::string>& words) {
  std::string query;
  for (const std::string& w : words) {
    if (!query.empty()) query += ' ';
    query += Phrase(w);
  }
  return query;
}

// Over the entries as n_list.txt writes them: a search whose list has not
// changed since the last one need not compare it row by row.
std::string ListDigest(std::span<const NewsRecord> entries) {
  Fnv1a f;
  for (const NewsRecord& e : entries) {
    f.add(e.text);
    f.add("\r\n");
    f.add(e.fileName);
    f.add("\r\n");
  }
  const std::uint64_t h = f.value();
  char hex[17];
  std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(h));
  return hex;
}

// The entries that can name an article, the first of each file name.
std::vector<NewsRecord> IndexableEntries(std::span<const NewsRecord> entries) {
  std::vector<NewsRecord> out;
  std::set<std::string> seen;
  for (const NewsRecord& e : entries)
    if (!DataFilePath("/", e.fileName).empty() && seen.insert(e.fileName).second) out.push_back(e);
  return out;
}

}  // namespace

struct NewsIndex::Statements {
  SqliteStatement row;
  std::vector<std::unique_ptr<SqliteStatement>> text;  // per shard
};

NewsIndex::TextOf StoredTextOf(FileSystem& files, const std::string& newsDir, std::uint64_t limit) {
  return [&files, newsDir, limit](const std::string& fileName) -> std::optional<std::string> {
    std::string text;
    if (!ReadArticleText(files, newsDir, fileName, limit, text).ok()) return std::nullopt;
    return text;
  };
}

NewsIndex::NewsIndex() = default;

NewsIndex::~NewsIndex() {
  closeDb();
}

void NewsIndex::closeDb() {
  statements_.reset();
  db_.close();
}

Status NewsIndex::fail(int code, const char* what) {
  damaged_ = IsDamage(code);
  return Status::Error(std::string("Cannot ") + what + " the search index " + path_ + ": " +
                       db_.error(code));
}

Status NewsIndex::openFile(const std::string& path, bool create) {
  closeDb();
  path_ = path;
  damaged_ = false;
  const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOFOLLOW | SQLITE_OPEN_NOMUTEX |
                    (create ? SQLITE_OPEN_CREATE : 0);
  if (int code = db_.open(path, flags); code != SQLITE_OK) return fail(code, "open");
  sqlite3_busy_timeout(db_.get(), 10000);
  // What the index holds can be made again, so it is not synced to the
  // disk at every change; a file damaged by a power failure is rebuilt.
  int code = db_.exec("PRAGMA synchronous = OFF");
  if (code == SQLITE_OK) code = RegisterRowTerms(db_.get());
  if (code != SQLITE_OK) return fail(code, "open");
  return Status::Ok();
}

Status NewsIndex::checkSchema() {
  shards_ = 0;
  SqliteStatement version;
  int code = version.prepare(db_, "PRAGMA user_version");
  if (code == SQLITE_OK) code = version.step();
  if (code != SQLITE_ROW) return fail(code, "read");
  const bool current = version.intAt(0) == kIndexVersion;
  std::int64_t shards = 0;
  std::int64_t tables = 0;
  if (current) {
    if (Status s = readCount("SELECT value FROM state WHERE name = 'shards'", shards); !s.ok())
      return s;
    if (Status s = readCount("SELECT count(*) FROM sqlite_schema WHERE type = 'table' AND "
                             "(name IN ('article', 'state') OR (name GLOB 'article_text_*' AND "
                             "name NOT GLOB 'article_text_*_*'))",
                             tables);
        !s.ok())
      return s;
  }
  if (!current || shards < 1 || shards > kMostShards || tables != shards + 2) {
    damaged_ = true;
    return Status::Error(path_ + " is not a search index of this version of Pellwick.");
  }
  shards_ = static_cast<int>(shards);
  return Status::Ok();
}

Status NewsIndex::open(FileSystem& files, const std::string& newsDir) {
  closeDb();
  path_ = newsDir + kNewsIndexFile;
  damaged_ = false;
  switch (files.entryKindOf(path_)) {
    case FileKind::kMissing: return Status::NotFound("There is no search index " + path_ + ".");
    case FileKind::kDirectory: return Status::Error(path_ + " is a folder, not the search index.");
    case FileKind::kOther:
      damaged_ = true;
      return Status::Error(path_ + " is a link or no plain file; it is not followed.");
    case FileKind::kFile: break;
  }
  if (Status s = openFile(path_, false); !s.ok()) return s;
  return checkSchema();
}

Status NewsIndex::rebuild(FileSystem& files, const std::string& newsDir,
                          std::span<const NewsRecord> entries, std::uint64_t limit, int& skipped) {
  closeDb();
  skipped = 0;
  const std::string path = newsDir + kNewsIndexFile;
  if (files.entryKindOf(path) == FileKind::kDirectory)
    return Status::Error(path + " is a folder, not the search index.");
  // Builds that never finished, theirs no more held by a copy still at it.
  RemoveLeftoverTemporaries(files, newsDir, [](std::string_view t) {
    return t == kNewsIndexFile || t == kIndexShardTarget;
  });
  // Built under a temporary name of this copy's own, held from the start,
  // then renamed over the index: whoever opens the index finds a whole
  // one, and copies building at once do not build into each other's.
  std::unique_ptr<HeldFile> held;
  Status s = files.holdTemporary(path, held);
  if (!s.ok()) return s;
  const std::string temporary = held->path();
  s = openFile(temporary, false);
  path_ = path;  // what its messages name
  // No journal: a build cut short is thrown away whole. Large pages: the
  // shards are copied in several times faster.
  int code = s.ok() ? db_.exec("PRAGMA journal_mode = OFF; PRAGMA page_size = 65536") : SQLITE_OK;
  if (code != SQLITE_OK) s = fail(code, "build");
  if (s.ok()) s = build(files, newsDir, entries, limit, skipped);
  closeDb();
  if (s.ok()) {
    // A journal of the index it replaces must not be taken for its own.
    for (const char* companion : kCompanions) files.removeFile(path + companion);
    s = files.renameFile(temporary, path);
  }
  if (!s.ok()) {
    held->remove();
    return s;
  }
  held.reset();
  s = openFile(path, false);
  if (s.ok()) s = checkSchema();
  return s;
}

Status NewsIndex::build(FileSystem& files, const std::string& newsDir,
                        std::span<const NewsRecord> entries, std::uint64_t limit, int& skipped) {
  const std::vector<NewsRecord> indexable = IndexableEntries(entries);
  std::vector<std::string> names;
  names.reserve(indexable.size());
  for (const NewsRecord& e : indexable) names.push_back(e.fileName);
  const int shards = ShardCountFor(names.size());
  BuiltShards built = BuildShards(files, newsDir, names, limit, shards);
  if (!built.status.ok())
    return Status::Error("Cannot build the search index " + path_ + ": " + built.status.message());
  int code = db_.exec(kSchema);
  if (code == SQLITE_OK) code = db_.exec("BEGIN");
  SqliteStatement row;
  if (code == SQLITE_OK)
    code = row.prepare(
        db_, "INSERT INTO article(id, file, entry, text_digest, shard) VALUES(?1, ?2, ?3, ?4, ?5)");
  for (std::size_t i = 0; code == SQLITE_OK && i < indexable.size(); ++i) {
    const BuiltShards::Article& a = built.articles[i];
    if (!a.read.ok()) {
      ++skipped;
      continue;
    }
    row.reset();
    row.bindInt(1, static_cast<std::int64_t>(i) + 1);
    row.bindBlob(2, indexable[i].fileName);
    row.bindBlob(3, indexable[i].text);
    row.bindInt(4, a.digest);
    row.bindInt(5, a.shard);
    code = row.step();
    if (code == SQLITE_DONE) code = SQLITE_OK;
  }
  if (code == SQLITE_OK) code = db_.exec("COMMIT");
  if (code != SQLITE_OK) return fail(code, "build");
  for (int k = 0; k < shards; ++k)
    if (Status s = takeShard(k, built.shards[static_cast<std::size_t>(k)]); !s.ok()) return s;
  code = db_.exec("BEGIN");
  if (code == SQLITE_OK) {
    SqliteStatement count;
    code = count.prepare(db_, "INSERT INTO state(name, value) VALUES('shards', ?1)");
    count.bindInt(1, shards);
    if (code == SQLITE_OK) code = count.step() == SQLITE_DONE ? SQLITE_OK : SQLITE_ERROR;
  }
  if (code != SQLITE_OK) return fail(code, "build");
  if (Status s = storeListDigest(ListDigest(entries)); !s.ok()) return s;
  // Only a complete index carries the version, so a build cut short is
  // taken for no index and made again.
  code = db_.exec("PRAGMA user_version = 2; COMMIT");
  if (code != SQLITE_OK) return fail(code, "build");
  return Status::Ok();
}

// The shard's words go into article_text_<k> as FTS5 wrote them, page for
// page of its tables, without being tokenized again.
Status NewsIndex::takeShard(int k, BuiltShards::Shard& shard) {
  const std::string table = ShardTableName(k);
  int code = db_.exec(ShardTableSql(table).c_str());
  if (code != SQLITE_OK) return fail(code, "build");
  SqliteStatement attach;
  code = attach.prepare(db_, "ATTACH ?1 AS shard");
  if (code == SQLITE_OK) {
    attach.bindText(1, shard.held->path());
    code = attach.step() == SQLITE_DONE ? SQLITE_OK : sqlite3_errcode(db_.get());
  }
  attach.finalize();
  if (code != SQLITE_OK) return fail(code, "build");
  std::string sql = "BEGIN; DELETE FROM " + table + "_data;";
  for (const char* part : {"_data", "_idx", "_docsize"})
    sql += std::string("INSERT INTO ") + table + part + " SELECT * FROM shard.article_text" + part +
           ";";
  code = db_.exec((sql + "COMMIT").c_str());
  if (code != SQLITE_OK) db_.exec("ROLLBACK");
  const int detached = db_.exec("DETACH shard");
  if (code == SQLITE_OK) code = detached;
  // Its disk space back before the next is copied (a held file goes with
  // its hold).
  shard.held.reset();
  if (code != SQLITE_OK) return fail(code, "build");
  return Status::Ok();
}

Status NewsIndex::insert(const NewsRecord& entry, std::string_view text) {
  if (!statements_) {
    auto made = std::make_unique<Statements>();
    int code = made->row.prepare(
        db_, "INSERT INTO article(file, entry, text_digest, shard) VALUES(?1, ?2, ?3, ?4)");
    for (int k = 0; code == SQLITE_OK && k < shards_; ++k) {
      made->text.push_back(std::make_unique<SqliteStatement>());
      const std::string sql = "INSERT INTO " + ShardTableName(k) + "(rowid, body) VALUES(?1, ?2)";
      code = made->text.back()->prepare(db_, sql.c_str());
    }
    if (code != SQLITE_OK) return fail(code, "write");
    statements_ = std::move(made);
  }
  // Spread by name, so that the shards stay about as large as each other.
  const int shard = static_cast<int>(static_cast<std::uint64_t>(TextDigest(entry.fileName)) %
                                     static_cast<std::uint64_t>(shards_));
  SqliteStatement& row = statements_->row;
  row.reset();
  row.bindBlob(1, entry.fileName);
  row.bindBlob(2, entry.text);
  row.bindInt(3, TextDigest(text));
  row.bindInt(4, shard);
  if (int code = row.step(); code != SQLITE_DONE) return fail(code, "write");
  SqliteStatement& body = *statements_->text[static_cast<std::size_t>(shard)];
  body.reset();
  body.bindInt(1, sqlite3_last_insert_rowid(db_.get()));
  body.bindText(2, text);
  if (int code = body.step(); code != SQLITE_DONE) return fail(code, "write");
  return Status::Ok();
}

Status NewsIndex::storedListDigest(std::string& digest) {
  digest.clear();
  SqliteStatement read;
  int code = read.prepare(db_, "SELECT value FROM state WHERE name = 'list'");
  if (code == SQLITE_OK) code = read.step();
  if (code == SQLITE_ROW) digest = std::string(read.bytesAt(0));
  if (code != SQLITE_ROW && code != SQLITE_DONE) return fail(code, "read");
  return Status::Ok();
}

Status NewsIndex::storeListDigest(const std::string& digest) {
  SqliteStatement write;
  int code = write.prepare(db_, "INSERT OR REPLACE INTO state(name, value) VALUES('list', ?1)");
  if (code == SQLITE_OK) {
    write.bindBlob(1, digest);
    code = write.step();
  }
  if (code != SQLITE_DONE) return fail(code, "write");
  return Status::Ok();
}

Status NewsIndex::put(const NewsRecord& entry, std::string_view text) {
  int code = db_.exec("BEGIN IMMEDIATE");
  if (code != SQLITE_OK) return fail(code, "write");
  // The page of an article indexed before under this name is gone.
  Status s = removeRows({entry.fileName}, nullptr);
  if (s.ok()) s = insert(entry, text);
  if (s.ok() && (code = db_.exec(kForgetList)) != SQLITE_OK) s = fail(code, "write");
  code = db_.exec(s.ok() ? "COMMIT" : "ROLLBACK");
  if (s.ok() && code != SQLITE_OK) return fail(code, "write");
  return s;
}

Status NewsIndex::remove(const std::vector<std::string>& fileNames, const TextOf& textOf) {
  int code = db_.exec("BEGIN IMMEDIATE");
  if (code != SQLITE_OK) return fail(code, "write");
  Status s = removeRows(fileNames, textOf);
  if (s.ok() && (code = db_.exec(kForgetList)) != SQLITE_OK) s = fail(code, "write");
  code = db_.exec(s.ok() ? "COMMIT" : "ROLLBACK");
  if (s.ok() && code != SQLITE_OK) return fail(code, "write");
  return s;
}

Status NewsIndex::readCount(const char* sql, std::int64_t& count) {
  count = 0;
  SqliteStatement read;
  int code = read.prepare(db_, sql);
  if (code == SQLITE_OK) code = read.step();
  if (code == SQLITE_ROW) count = read.intAt(0);
  if (code != SQLITE_ROW && code != SQLITE_DONE) return fail(code, "read");
  return Status::Ok();
}

Status NewsIndex::addLeftBehind(std::int64_t count) {
  SqliteStatement write;
  int code = write.prepare(db_,
                           "INSERT INTO state(name, value) VALUES('left behind', ?1) "
                           "ON CONFLICT(name) DO UPDATE SET value = value + ?1");
  if (code == SQLITE_OK) {
    write.bindInt(1, count);
    code = write.step();
  }
  if (code != SQLITE_DONE) return fail(code, "write");
  return Status::Ok();
}

// Nothing is left: every word goes at once, those left behind too.
Status NewsIndex::removeAll() {
  std::string sql = "DELETE FROM article; DELETE FROM state WHERE name = 'left behind';";
  for (int k = 0; k < shards_; ++k)
    sql += "INSERT INTO " + ShardTableName(k) + "(" + ShardTableName(k) + ") VALUES('delete-all');";
  if (int code = db_.exec(sql.c_str()); code != SQLITE_OK) return fail(code, "write");
  return Status::Ok();
}

Status NewsIndex::removeRows(const std::vector<std::string>& fileNames, const TextOf& textOf) {
  SqliteStatement find;
  SqliteStatement row;
  int code = find.prepare(db_, "SELECT id, text_digest, shard FROM article WHERE file = ?1");
  if (code == SQLITE_OK) code = row.prepare(db_, "DELETE FROM article WHERE id = ?1");
  if (code != SQLITE_OK) return fail(code, "write");
  struct Found {
    std::int64_t id, digest, shard;
    const std::string* name;
  };
  std::vector<Found> found;
  for (const std::string& name : fileNames) {
    find.reset();
    find.bindBlob(1, name);
    code = find.step();
    if (code == SQLITE_DONE) continue;
    if (code != SQLITE_ROW) return fail(code, "read");
    found.push_back({find.intAt(0), find.intAt(1), find.intAt(2), &name});
  }
  std::int64_t indexed = 0;
  if (Status s = readCount("SELECT count(*) FROM article", indexed); !s.ok()) return s;
  // All of them (Delete All): no page need be read.
  if (!found.empty() && static_cast<std::int64_t>(found.size()) == indexed) return removeAll();
  std::int64_t leftBehind = 0;
  for (const Found& f : found) {
    std::optional<std::string> text = textOf ? textOf(*f.name) : std::nullopt;
    if (text && TextDigest(*text) == f.digest && f.shard >= 0 && f.shard < shards_) {
      const std::string table = ShardTableName(static_cast<int>(f.shard));
      SqliteStatement words;
      const std::string sql =
          "INSERT INTO " + table + "(" + table + ", rowid, body) VALUES('delete', ?1, ?2)";
      code = words.prepare(db_, sql.c_str());
      words.bindInt(1, f.id);
      words.bindText(2, *text);
      if (code == SQLITE_OK) code = words.step();
      if (code != SQLITE_DONE) return fail(code, "write");
    } else {
      ++leftBehind;
    }
    row.reset();
    row.bindInt(1, f.id);
    if (code = row.step(); code != SQLITE_DONE) return fail(code, "write");
  }
  return leftBehind > 0 ? addLeftBehind(leftBehind) : Status::Ok();
}

bool NewsIndex::wantsRebuild() {
  std::int64_t leftBehind = 0;
  std::int64_t indexed = 0;
  if (!readCount("SELECT value FROM state WHERE name = 'left behind'", leftBehind).ok() ||
      !readCount("SELECT count(*) FROM article", indexed).ok())
    return false;
  return leftBehind > kLeftBehindAllowance + indexed / 4;
}

// What an index lacks, holds too much of, or names otherwise than a list.
struct NewsIndex::SyncPlan {
  std::vector<NewsRecord> missing;
  std::vector<std::string> gone;
  std::vector<NewsRecord> renamed;
};

Status NewsIndex::planSync(std::span<const NewsRecord> entries, SyncPlan& plan) {
  std::map<std::string, std::string> indexed;  // file name, entry text
  SqliteStatement rows;
  int code = rows.prepare(db_, "SELECT file, entry FROM article");
  while (code == SQLITE_OK || code == SQLITE_ROW) {
    if (code == SQLITE_ROW)
      indexed.emplace(std::string(rows.bytesAt(0)), std::string(rows.bytesAt(1)));
    code = rows.step();
  }
  if (code != SQLITE_DONE) return fail(code, "read");
  std::set<std::string> listed;
  for (NewsRecord& e : IndexableEntries(entries)) {
    listed.insert(e.fileName);
    auto it = indexed.find(e.fileName);
    if (it == indexed.end())
      plan.missing.push_back(std::move(e));
    else if (it->second != e.text)
      plan.renamed.push_back(std::move(e));
  }
  for (const auto& [file, text] : indexed)
    if (!listed.count(file)) plan.gone.push_back(file);
  return Status::Ok();
}

Status NewsIndex::rename(const std::vector<NewsRecord>& entries) {
  SqliteStatement update;
  int code = update.prepare(db_, "UPDATE article SET entry = ?2 WHERE file = ?1");
  for (const NewsRecord& e : entries) {
    if (code != SQLITE_OK && code != SQLITE_DONE) break;
    update.reset();
    update.bindBlob(1, e.fileName);
    update.bindBlob(2, e.text);
    code = update.step();
  }
  if (code != SQLITE_OK && code != SQLITE_DONE) return fail(code, "write");
  return Status::Ok();
}

Status NewsIndex::sync(FileSystem& files, const std::string& newsDir,
                       std::span<const NewsRecord> entries, std::uint64_t limit) {
  const std::string digest = ListDigest(entries);
  std::string stored;
  if (Status s = storedListDigest(stored); !s.ok()) return s;
  if (stored == digest) return Status::Ok();
  SyncPlan plan;
  if (Status s = planSync(entries, plan); !s.ok()) return s;

  int code = db_.exec("BEGIN IMMEDIATE");
  if (code != SQLITE_OK) return fail(code, "write");
  Status s = removeRows(plan.gone, StoredTextOf(files, newsDir, limit));
  if (s.ok()) s = rename(plan.renamed);
  std::vector<std::string> names;
  for (const NewsRecord& e : plan.missing) names.push_back(e.fileName);
  bool allRead = true;
  if (s.ok())
    ExtractArticleTexts(files, newsDir, names, limit,
                        [&](std::size_t i, const Status& read, std::string& text) {
                          allRead = allRead && read.ok();
                          if (s.ok() && read.ok()) s = insert(plan.missing[i], text);
                        });
  // Known as in step only when nothing is left to look for: an article that
  // could not be read is tried again by the next search.
  if (s.ok()) {
    if (allRead)
      s = storeListDigest(digest);
    else if ((code = db_.exec(kForgetList)) != SQLITE_OK)
      s = fail(code, "write");
  }
  code = db_.exec(s.ok() ? "COMMIT" : "ROLLBACK");
  if (s.ok() && code != SQLITE_OK) return fail(code, "write");
  return s;
}

bool NewsIndex::hasSearchableWord(const std::vector<std::string>& words) {
  // The index's own tokenizer decides, on a table of its own in memory.
  if (db_.exec("CREATE VIRTUAL TABLE IF NOT EXISTS temp.query_words USING fts5(w, "
               "tokenize = 'unicode61 remove_diacritics 2');"
               "CREATE VIRTUAL TABLE IF NOT EXISTS temp.query_terms USING "
               "fts5vocab(temp, query_words, row);"
               "DELETE FROM temp.query_words") != SQLITE_OK)
    return true;
  SqliteStatement add;
  if (add.prepare(db_, "INSERT INTO temp.query_words(w) VALUES(?1)") != SQLITE_OK) return true;
  for (const std::string& w : words) {
    add.reset();
    add.bindText(1, w);
    add.step();
  }
  SqliteStatement count;
  if (count.prepare(db_, "SELECT count(*) FROM temp.query_terms") != SQLITE_OK ||
      count.step() != SQLITE_ROW)
    return true;
  return count.intAt(0) > 0;
}

Status NewsIndex::search(const std::vector<std::string>& words, std::vector<NewsRecord>& matches) {
  matches.clear();
  // One read of a state of the index for every shard, under one lock.
  if (int code = db_.exec("BEGIN"); code != SQLITE_OK) return fail(code, "search");
  Status s = searchShards(words, matches);
  db_.exec("COMMIT");
  return s;
}

// Over every shard in one statement each: the shards' totals, their
// matching rows with their terms, and (for several words) the rows that
// hold each word; then the scores, as one table would give them.
Status NewsIndex::searchShards(const std::vector<std::string>& words,
                               std::vector<NewsRecord>& matches) {
  std::int64_t rows = 0;
  std::int64_t tokens = 0;
  if (Status s = readTotals(rows, tokens); !s.ok()) return s;
  std::string sql;
  for (int k = 0; k < shards_; ++k) {
    const std::string t = ShardTableName(k);
    // Words left behind by an article taken out count, as FTS5 counts them.
    sql += std::string(k ? " UNION ALL " : "") + "SELECT " + t + ".rowid, a.file, a.entry, " +
           "pw_row_terms(" + t + "), a.id IS NOT NULL FROM " + t +
           " LEFT JOIN article a ON a.id = " + t + ".rowid WHERE " + t + " MATCH ?1";
  }
  SqliteStatement query;
  int code = query.prepare(db_, sql.c_str());
  if (code != SQLITE_OK) return fail(code, "search");
  query.bindText(1, MatchExpression(words));
  struct Match {
    double score;
    std::int64_t id;
    RowTerms terms;
    NewsRecord record;
  };
  std::vector<Match> found;
  std::int64_t held = 0;
  while ((code = query.step()) == SQLITE_ROW) {
    ++held;
    if (query.intAt(4) == 0) continue;
    Match m{0, query.intAt(0), {}, {std::string(query.bytesAt(1)), std::string(query.bytesAt(2))}};
    const std::string_view terms = query.bytesAt(3);
    if (!ReadRowTerms(terms.data(), static_cast<int>(terms.size()), m.terms))
      return fail(SQLITE_CORRUPT, "search");
    found.push_back(std::move(m));
  }
  if (code != SQLITE_DONE) return fail(code, "search");
  // One word: the rows that hold it are those found.
  std::vector<std::int64_t> hits(words.size(), held);
  if (words.size() > 1)
    if (Status s = countHits(words, hits); !s.ok()) return s;
  const CorpusFigures figures = MakeCorpusFigures(rows, tokens, hits);
  for (Match& m : found) m.score = Bm25Score(figures, m.terms);
  std::sort(found.begin(), found.end(), [](const Match& a, const Match& b) {
    return std::tie(a.score, a.id) < std::tie(b.score, b.id);
  });
  for (Match& m : found) matches.push_back(std::move(m.record));
  return Status::Ok();
}

Status NewsIndex::readTotals(std::int64_t& rows, std::int64_t& tokens) {
  rows = 0;
  tokens = 0;
  std::string sql;
  for (int k = 0; k < shards_; ++k)
    sql += std::string(k ? " UNION ALL " : "") + "SELECT block FROM " + ShardTableName(k) +
           "_data WHERE id = 1";
  SqliteStatement totals;
  int code = totals.prepare(db_, sql.c_str());
  while (code == SQLITE_OK || code == SQLITE_ROW) {
    if (code == SQLITE_ROW) {
      const std::string_view block = totals.bytesAt(0);
      std::int64_t shardRows = 0;
      std::int64_t shardTokens = 0;
      if (!ReadTableTotals(block.data(), static_cast<int>(block.size()), shardRows, shardTokens))
        return fail(SQLITE_CORRUPT, "search");
      rows += shardRows;
      tokens += shardTokens;
    }
    code = totals.step();
  }
  if (code != SQLITE_DONE) return fail(code, "search");
  return Status::Ok();
}

// The rows that hold each word, each a phrase of the query in its order.
Status NewsIndex::countHits(const std::vector<std::string>& words,
                            std::vector<std::int64_t>& hits) {
  std::string sql;
  for (int k = 0; k < shards_; ++k) {
    const std::string t = ShardTableName(k);
    sql += std::string(k ? " UNION ALL " : "") + "SELECT count(*) FROM " + t + " WHERE " + t +
           " MATCH ?1";
  }
  SqliteStatement count;
  int code = count.prepare(db_, sql.c_str());
  for (std::size_t i = 0; code == SQLITE_OK && i < words.size(); ++i) {
    hits[i] = 0;
    count.reset();
    count.bindText(1, Phrase(words[i]));
    while ((code = count.step()) == SQLITE_ROW) hits[i] += count.intAt(0);
    if (code == SQLITE_DONE) code = SQLITE_OK;
  }
  if (code != SQLITE_OK) return fail(code, "search");
  return Status::Ok();
}

}  // namespace pw
