#include "archive/sqlite_db.h"

#include <mutex>

namespace pw {

int SqliteDb::open(const std::string& path, int flags) {
  // SQLite counts the memory it holds under one lock for the whole process,
  // which the threads of an index build would otherwise queue on. Too late
  // (and then refused) once SQLite has started elsewhere.
  static std::once_flag configured;
  std::call_once(configured, [] { sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0); });
  close();
  const int code = sqlite3_open_v2(path.c_str(), &db_, flags, nullptr);
  if (code != SQLITE_OK) close();
  if (code == SQLITE_OK) sqlite3_extended_result_codes(db_, 1);
  return code;
}

void SqliteDb::close() {
  if (db_) sqlite3_close_v2(db_);
  db_ = nullptr;
}

int SqliteDb::exec(const char* sql) {
  return sqlite3_exec(db_, sql, nullptr, nullptr, nullptr);
}

std::string SqliteDb::error(int code) const {
  if (db_ && sqlite3_errcode(db_) == code) return sqlite3_errmsg(db_);
  return sqlite3_errstr(code);
}

int SqliteStatement::prepare(const SqliteDb& db, const char* sql) {
  sqlite3_finalize(stmt_);
  stmt_ = nullptr;
  return sqlite3_prepare_v2(db.get(), sql, -1, &stmt_, nullptr);
}

void SqliteStatement::bindBlob(int index, std::string_view bytes) {
  // A null pointer would bind NULL, not an empty value.
  sqlite3_bind_blob64(stmt_, index, bytes.empty() ? "" : bytes.data(), bytes.size(),
                      SQLITE_TRANSIENT);
}

void SqliteStatement::bindText(int index, std::string_view text) {
  sqlite3_bind_text64(stmt_, index, text.empty() ? "" : text.data(), text.size(), SQLITE_TRANSIENT,
                      SQLITE_UTF8);
}

void SqliteStatement::bindInt(int index, std::int64_t value) {
  sqlite3_bind_int64(stmt_, index, value);
}

std::string_view SqliteStatement::bytesAt(int column) const {
  const void* data = sqlite3_column_blob(stmt_, column);
  const int size = sqlite3_column_bytes(stmt_, column);
  if (!data || size <= 0) return {};
  return {static_cast<const char*>(data), static_cast<std::size_t>(size)};
}

bool IsDamage(int code) {
  const int primary = code & 0xFF;
  return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB || primary == SQLITE_FORMAT;
}

}  // namespace pw
