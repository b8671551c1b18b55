#include "archive/sharded_bm25.h"

#include <cmath>

namespace pw {

namespace {

constexpr char kFiguresType[] = "pw_corpus_figures";
// bm25's own parameters.
constexpr double kK1 = 1.2;
constexpr double kB = 0.75;

void ShardedBm25(const Fts5ExtensionApi* api, Fts5Context* fts, sqlite3_context* context,
                 int valueCount, sqlite3_value** values) {
  const auto* figures = valueCount == 1 ? static_cast<const CorpusFigures*>(
                                              sqlite3_value_pointer(values[0], kFiguresType))
                                        : nullptr;
  if (!figures) {
    sqlite3_result_error(context, "pw_bm25 wants the corpus figures", -1);
    return;
  }
  const int phrases = api->xPhraseCount(fts);
  if (phrases < 0 || static_cast<std::size_t>(phrases) != figures->idf.size()) {
    sqlite3_result_error(context, "pw_bm25 got figures of another query", -1);
    return;
  }
  std::vector<double> frequency(figures->idf.size(), 0.0);
  int instances = 0;
  int code = api->xInstCount(fts, &instances);
  for (int i = 0; code == SQLITE_OK && i < instances; ++i) {
    int phrase = 0;
    int column = 0;
    int offset = 0;
    code = api->xInst(fts, i, &phrase, &column, &offset);
    if (code == SQLITE_OK) frequency[static_cast<std::size_t>(phrase)] += 1.0;
  }
  int length = 0;
  if (code == SQLITE_OK) code = api->xColumnSize(fts, -1, &length);
  if (code != SQLITE_OK) {
    sqlite3_result_error_code(context, code);
    return;
  }
  // The same terms in the same order as bm25(), so that the sums agree to
  // the last bit.
  const double d = static_cast<double>(length);
  double score = 0.0;
  for (std::size_t i = 0; i < frequency.size(); ++i)
    score += figures->idf[i] * ((frequency[i] * (kK1 + 1.0)) /
                                (frequency[i] + kK1 * (1 - kB + kB * d / figures->averageLength)));
  sqlite3_result_double(context, -1.0 * score);
}

fts5_api* Fts5Of(sqlite3* db) {
  fts5_api* api = nullptr;
  sqlite3_stmt* statement = nullptr;
  if (sqlite3_prepare_v2(db, "SELECT fts5(?1)", -1, &statement, nullptr) == SQLITE_OK) {
    sqlite3_bind_pointer(statement, 1, static_cast<void*>(&api), "fts5_api_ptr", nullptr);
    sqlite3_step(statement);
  }
  sqlite3_finalize(statement);
  return api;
}

// SQLite's variable-length integer, as FTS5 writes its totals.
std::size_t ReadVarint(const unsigned char* p, std::size_t size, std::uint64_t& value) {
  value = 0;
  for (std::size_t i = 0; i < size && i < 9; ++i) {
    if (i == 8) {
      value = (value << 8) | p[i];
      return 9;
    }
    value = (value << 7) | (p[i] & 0x7Fu);
    if ((p[i] & 0x80u) == 0) return i + 1;
  }
  return 0;
}

}  // namespace

CorpusFigures MakeCorpusFigures(std::int64_t rows, std::int64_t tokens,
                                const std::vector<std::int64_t>& hits) {
  CorpusFigures f;
  f.averageLength = static_cast<double>(tokens) / static_cast<double>(rows);
  for (std::int64_t hit : hits) {
    double idf = std::log((static_cast<double>(rows - hit) + 0.5) /
                          (static_cast<double>(hit) + 0.5));
    if (idf <= 0.0) idf = 1e-6;
    f.idf.push_back(idf);
  }
  return f;
}

int RegisterShardedBm25(sqlite3* db) {
  fts5_api* api = Fts5Of(db);
  if (!api) return SQLITE_ERROR;
  return api->xCreateFunction(api, "pw_bm25", nullptr, &ShardedBm25, nullptr);
}

int BindCorpusFigures(sqlite3_stmt* statement, int index, const CorpusFigures* figures) {
  return sqlite3_bind_pointer(statement, index, const_cast<CorpusFigures*>(figures), kFiguresType,
                              nullptr);
}

int ReadTableTotals(sqlite3* db, const std::string& table, std::int64_t& rows,
                    std::int64_t& tokens) {
  rows = 0;
  tokens = 0;
  sqlite3_stmt* statement = nullptr;
  const std::string sql = "SELECT block FROM \"" + table + "_data\" WHERE id = 1";
  int code = sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr);
  if (code == SQLITE_OK) code = sqlite3_step(statement);
  if (code == SQLITE_ROW) {
    const auto* p = static_cast<const unsigned char*>(sqlite3_column_blob(statement, 0));
    const auto size = static_cast<std::size_t>(sqlite3_column_bytes(statement, 0));
    std::uint64_t r = 0;
    std::uint64_t t = 0;
    const std::size_t first = p ? ReadVarint(p, size, r) : 0;
    if (size == 0) {
      code = SQLITE_DONE;  // a table that never held a row
    } else if (first > 0 && ReadVarint(p + first, size - first, t) > 0) {
      rows = static_cast<std::int64_t>(r);
      tokens = static_cast<std::int64_t>(t);
      code = SQLITE_DONE;
    } else {
      code = SQLITE_CORRUPT;
    }
  }
  sqlite3_finalize(statement);
  return code == SQLITE_DONE ? SQLITE_OK : code;
}

}  // namespace pw
