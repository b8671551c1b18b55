#include "archive/news_index.h"

#include <cstdio>
#include <cstring>
#include <map>
#include <set>

#include "app/workspace.h"
#include "lists/article_path.h"
#include "archive/article_text.h"
#include "archive/text_extraction.h"
#include "app/workspace.h"
#include "lists/article_path.h"

namespace pw {

namespace {

// The index's version; an index of another one is built anew.
constexpr int kIndexVersion = 1;

// text_digest: of the text the article was indexed with, so that its
// removal gives exactly that text or none.
constexpr char kSchema[] =
    "CREATE TABLE article(id INTEGER PRIMARY KEY, file BLOB NOT NULL UNIQUE, "
    "entry BLOB NOT NULL, text_digest INTEGER NOT NULL);"
    "CREATE VIRTUAL TABLE article_text USING fts5(body, content = '', "
    "tokenize = 'unicode61 remove_diacritics 2');"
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

// FNV-1a: a digest, no protection against anyone.
class Fnv {
 public:
  void add(std::string_view bytes) {
    for (char c : bytes) {
      h_ ^= static_cast<unsigned char>(c);
      h_ *= 0x100000001b3u;
    }
  }
  std::uint64_t value() const { return h_; }

 private:
  std::uint64_t h_ = 0xcbf29ce484222325u;
};

// Of a whole article's text, eight bytes at a step: the index's builder
// takes it for every article on its one thread.
std::int64_t TextDigest(std::string_view text) {
  std::uint64_t h = 0x9E3779B97F4A7C15u ^ text.size();
  std::size_t i = 0;
  for (; i + 8 <= text.size(); i += 8) {
    std::uint64_t word = 0;
    std::memcpy(&word, text.data() + i, 8);
    h = (h ^ word) * 0xFF51AFD7ED558CCDu;
    h ^= h >> 32;
  }
  Fnv tail;
  tail.add(text.substr(i));
  h = (h ^ tail.value()) * 0xC4CEB9FE1A85EC53u;
  return static_cast<std::int64_t>(h ^ (h >> 29));
}

// Over the entries as n_list.txt writes them: a search whose list has not
// changed since the last one need not compare it row by row.
std::string ListDigest(std::span<const NewsRecord> entries) {
  Fnv f;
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
  SqliteStatement text;
};

NewsIndex::TextOf StoredTextOf(FileSystem& files, const std::string& newsDir, std::uint64_t limit) {
  return [&files, newsDir, limit](const std::string& fileName) -> std::optional<std::string> {
    std::string page;
    const std::string path = DataFilePath(newsDir, fileName);
    if (path.empty() || !ReadArticle(files, path, limit, page).ok()) return std::nullopt;
    return ArticleText(page);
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
  if (int code = db_.exec("PRAGMA synchronous = OFF"); code != SQLITE_OK) return fail(code, "open");
  return Status::Ok();
}

Status NewsIndex::checkSchema() {
  SqliteStatement version;
  int code = version.prepare(db_, "PRAGMA user_version");
  if (code == SQLITE_OK) code = version.step();
  if (code != SQLITE_ROW) return fail(code, "read");
  SqliteStatement tables;
  code = tables.prepare(db_,
                        "SELECT count(*) FROM sqlite_schema WHERE type = 'table' AND "
                        "name IN ('article', 'article_text', 'state')");
  if (code == SQLITE_OK) code = tables.step();
  if (code != SQLITE_ROW) return fail(code, "read");
  if (version.intAt(0) != kIndexVersion || tables.intAt(0) != 3) {
    damaged_ = true;
    return Status::Error(path_ + " is not a search index of this version of Pellwick.");
  }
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
  path_ = newsDir + kNewsIndexFile;
  if (files.entryKindOf(path_) == FileKind::kDirectory)
    return Status::Error(path_ + " is a folder, not the search index.");
  // A link there goes itself; what it names is never touched.
  files.removeFile(path_);
  for (const char* companion : kCompanions) files.removeFile(path_ + companion);
  if (Status s = openFile(path_, true); !s.ok()) return s;
  int code = db_.exec(kSchema);
  // A build holds more of the index in memory before it writes a part of
  // it out, so that fewer parts are merged on the way.
  if (code == SQLITE_OK)
    code = db_.exec(
        "PRAGMA cache_size = -65536; BEGIN;"
        "INSERT INTO article_text(article_text, rank) VALUES('hashsize', 67108864)");
  if (code != SQLITE_OK) return fail(code, "build");

  const std::vector<NewsRecord> indexable = IndexableEntries(entries);
  std::vector<std::string> names;
  names.reserve(indexable.size());
  for (const NewsRecord& e : indexable) names.push_back(e.fileName);
  Status failed;
  ExtractArticleTexts(files, newsDir, names, limit,
                      [&](std::size_t i, const Status& read, std::string& text) {
                        if (!failed.ok()) return;
                        if (!read.ok()) {
                          ++skipped;
                          return;
                        }
                        failed = insert(indexable[i], text);
                      });
  if (!failed.ok()) {
    db_.exec("ROLLBACK");
    return failed;
  }
  if (Status s = storeListDigest(ListDigest(entries)); !s.ok()) {
    db_.exec("ROLLBACK");
    return s;
  }
  // The default again for the additions to come, each written out at once.
  db_.exec("INSERT INTO article_text(article_text, rank) VALUES('hashsize', 1048576)");
  // Only a complete index carries the version, so a build cut short is
  // taken for no index and made again.
  code = db_.exec("PRAGMA user_version = 1; COMMIT");
  if (code != SQLITE_OK) return fail(code, "build");
  return Status::Ok();
}

Status NewsIndex::insert(const NewsRecord& entry, std::string_view text) {
  if (!statements_) {
    auto made = std::make_unique<Statements>();
    int code =
        made->row.prepare(db_, "INSERT INTO article(file, entry, text_digest) VALUES(?1, ?2, ?3)");
    if (code == SQLITE_OK)
      code = made->text.prepare(db_, "INSERT INTO article_text(rowid, body) VALUES(?1, ?2)");
    if (code != SQLITE_OK) return fail(code, "write");
    statements_ = std::move(made);
  }
  SqliteStatement& row = statements_->row;
  row.reset();
  row.bindBlob(1, entry.fileName);
  row.bindBlob(2, entry.text);
  row.bindInt(3, TextDigest(text));
  if (int code = row.step(); code != SQLITE_DONE) return fail(code, "write");
  SqliteStatement& body = statements_->text;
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
  const int code = db_.exec(
      "DELETE FROM article; INSERT INTO article_text(article_text) VALUES('delete-all');"
      "DELETE FROM state WHERE name = 'left behind'");
  if (code != SQLITE_OK) return fail(code, "write");
  return Status::Ok();
}

Status NewsIndex::removeRows(const std::vector<std::string>& fileNames, const TextOf& textOf) {
  SqliteStatement find;
  SqliteStatement words;
  SqliteStatement row;
  int code = find.prepare(db_, "SELECT id, text_digest FROM article WHERE file = ?1");
  if (code == SQLITE_OK)
    code = words.prepare(
        db_, "INSERT INTO article_text(article_text, rowid, body) VALUES('delete', ?1, ?2)");
  if (code == SQLITE_OK) code = row.prepare(db_, "DELETE FROM article WHERE id = ?1");
  if (code != SQLITE_OK) return fail(code, "write");
  std::vector<std::pair<std::int64_t, std::int64_t>> found;  // id, text digest
  std::vector<const std::string*> names;
  for (const std::string& name : fileNames) {
    find.reset();
    find.bindBlob(1, name);
    code = find.step();
    if (code == SQLITE_DONE) continue;
    if (code != SQLITE_ROW) return fail(code, "read");
    found.emplace_back(find.intAt(0), find.intAt(1));
    names.push_back(&name);
  }
  std::int64_t indexed = 0;
  if (Status s = readCount("SELECT count(*) FROM article", indexed); !s.ok()) return s;
  // All of them (Delete All): no page need be read.
  if (!found.empty() && static_cast<std::int64_t>(found.size()) == indexed) return removeAll();
  std::int64_t leftBehind = 0;
  for (std::size_t k = 0; k < found.size(); ++k) {
    const auto [id, digest] = found[k];
    std::optional<std::string> text = textOf ? textOf(*names[k]) : std::nullopt;
    if (text && TextDigest(*text) == digest) {
      words.reset();
      words.bindInt(1, id);
      words.bindText(2, *text);
      if (code = words.step(); code != SQLITE_DONE) return fail(code, "write");
    } else {
      ++leftBehind;
    }
    row.reset();
    row.bindInt(1, id);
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
  SqliteStatement query;
  int code = query.prepare(db_,
                           "SELECT a.file, a.entry FROM article_text JOIN article a "
                           "ON a.id = article_text.rowid WHERE article_text MATCH ?1 "
                           "ORDER BY article_text.rank, a.id");
  if (code != SQLITE_OK) return fail(code, "search");
  query.bindText(1, MatchExpression(words));
  while ((code = query.step()) == SQLITE_ROW)
    matches.push_back({std::string(query.bytesAt(0)), std::string(query.bytesAt(1))});
  if (code != SQLITE_DONE) {
    matches.clear();
    return fail(code, "search");
  }
  return Status::Ok();
}

}  // namespace pw
