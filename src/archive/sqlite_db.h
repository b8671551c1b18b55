// A thin owner of an SQLite connection and its statements, so that the
// index code reads as the SQL it runs. A connection is used by one thread
// at a time. Results are SQLite's own codes; error() says what went wrong.
#pragma once

#include <sqlite3.h>

#include <cstdint>
#include <string>
#include <string_view>

namespace pw {

class SqliteDb {
 public:
  SqliteDb() = default;
  ~SqliteDb() { close(); }
  SqliteDb(const SqliteDb&) = delete;
  SqliteDb& operator=(const SqliteDb&) = delete;

  // flags as sqlite3_open_v2 takes them.
  int open(const std::string& path, int flags);
  void close();
  bool isOpen() const { return db_ != nullptr; }
  sqlite3* get() const { return db_; }
  // Runs statements that return no rows.
  int exec(const char* sql);
  // The last error's text, or what the code says.
  std::string error(int code) const;

 private:
  sqlite3* db_ = nullptr;
};

class SqliteStatement {
 public:
  SqliteStatement() = default;
  ~SqliteStatement() { sqlite3_finalize(stmt_); }
  SqliteStatement(const SqliteStatement&) = delete;
  SqliteStatement& operator=(const SqliteStatement&) = delete;

  int prepare(const SqliteDb& db, const char* sql);
  void finalize() {
    sqlite3_finalize(stmt_);
    stmt_ = nullptr;
  }
  // The bytes are copied; index from 1.
  void bindBlob(int index, std::string_view bytes);
  void bindText(int index, std::string_view text);
  void bindInt(int index, std::int64_t value);
  // SQLITE_ROW, SQLITE_DONE or an error.
  int step() { return sqlite3_step(stmt_); }
  void reset() {
    sqlite3_reset(stmt_);
    sqlite3_clear_bindings(stmt_);
  }
  std::int64_t intAt(int column) const { return sqlite3_column_int64(stmt_, column); }
  double doubleAt(int column) const { return sqlite3_column_double(stmt_, column); }
  sqlite3_stmt* get() const { return stmt_; }
  // Valid until the next step or reset.
  std::string_view bytesAt(int column) const;

 private:
  sqlite3_stmt* stmt_ = nullptr;
};

// Codes that mean the file is no index, or a damaged one.
bool IsDamage(int code);

}  // namespace pw
