/*
 * Computes bm25 scores outside FTS5. RowTermsOf runs inside a shard's query and packs a row's
 * length and phrase counts into a blob, which ReadRowTerms unpacks; ReadTableTotals decodes a
 * shard's row and token counts. Summed over the shards, those totals go through MakeCorpusFigures,
 * and Bm25Score joins the figures with a row's terms.
 */
#include "archive/sharded_bm25.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace pw {

namespace {

// bm25's own parameters.
constexpr double kK1 = 1.2;
constexpr double kB = 0.75;

// Slot 0 of the blob is the length and slot i + 1 the count of phrase i: a row of 120 tokens that
// holds the first of two phrases three times gives 120, 3, 0.
void RowTermsOf(const Fts5ExtensionApi* api, Fts5Context* fts, sqlite3_context* context, int,
                sqlite3_value**) {
  const int phrases = api->xPhraseCount(fts);
  // The length, then the frequencies, in this machine's order: read back
  // by the same process.
  std::vector<double> out(static_cast<std::size_t>(std::max(phrases, 0)) + 1, 0.0);
  int instances = 0;
  int code = api->xInstCount(fts, &instances);
  for (int i = 0; code == SQLITE_OK && i < instances; ++i) {
    int phrase = 0;
    int column = 0;
    int offset = 0;
    code = api->xInst(fts, i, &phrase, &column, &offset);
    if (code == SQLITE_OK && phrase >= 0 && phrase < phrases)
      out[static_cast<std::size_t>(phrase) + 1] += 1.0;
  }
  int length = 0;
  // Column -1 asks for the tokens of all columns together.
  if (code == SQLITE_OK) code = api->xColumnSize(fts, -1, &length);
  if (code != SQLITE_OK) {
    sqlite3_result_error_code(context, code);
    return;
  }
  out[0] = static_cast<double>(length);
  sqlite3_result_blob64(context, out.data(), out.size() * sizeof(double), SQLITE_TRANSIENT);
}

fts5_api* Fts5Of(sqlite3* db) {
  fts5_api* api = nullptr;
  sqlite3_stmt* statement = nullptr;
  if (sqlite3_prepare_v2(db, "SELECT fts5(?1)", -1, &statement, nullptr) == SQLITE_OK) {
    // fts5() writes the address of its API through this pointer; if that fails, api stays null,
    // which RegisterRowTerms reports as an error.
    sqlite3_bind_pointer(statement, 1, static_cast<void*>(&api), "fts5_api_ptr", nullptr);
    sqlite3_step(statement);
  }
  sqlite3_finalize(statement);
  return api;
}

// SQLite's variable-length integer, as FTS5 writes its totals.
std::size_t ReadVarint(const unsigned char* p, std::size_t size, std::uint64_t& value) {
  // Seven bits a byte, highest first, the top bit saying that more follow: 0x81 0x48 is 1 * 128 +
  // 72 = 200. Returns the bytes used, or 0 when they run out too early.
  value = 0;
  for (std::size_t i = 0; i < size && i < 9; ++i) {
    // Eight bytes have given 56 bits, so the ninth gives all its eight and ends the number.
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
  // rows must not be zero here, as the average divides by it.
  f.averageLength = static_cast<double>(tokens) / static_cast<double>(rows);
  for (std::int64_t hit : hits) {
    double idf =
        std::log((static_cast<double>(rows - hit) + 0.5) / (static_cast<double>(hit) + 0.5));
    // A phrase held by half of the rows or more gets a logarithm of zero or less; the tiny
    // positive value keeps a match from worsening the score.
    if (idf <= 0.0) idf = 1e-6;
    f.idf.push_back(idf);
  }
  return f;
}

int RegisterRowTerms(sqlite3* db) {
  fts5_api* api = Fts5Of(db);
  if (!api) return SQLITE_ERROR;
  return api->xCreateFunction(api, "pw_row_terms", nullptr, &RowTermsOf, nullptr);
}

bool ReadRowTerms(const void* blob, int size, RowTerms& terms) {
  const std::size_t count = static_cast<std::size_t>(std::max(size, 0)) / sizeof(double);
  if (!blob || count == 0 || count * sizeof(double) != static_cast<std::size_t>(size)) return false;
  // Copied out because the blob's address need not be aligned for doubles.
  std::vector<double> values(count);
  std::memcpy(values.data(), blob, count * sizeof(double));
  terms.length = static_cast<int>(values[0]);
  terms.frequency.assign(values.begin() + 1, values.end());
  return true;
}

double Bm25Score(const CorpusFigures& figures, const RowTerms& row) {
  // The same terms in the same order as bm25(), so that the sums agree to
  // the last bit.
  const double d = static_cast<double>(row.length);
  // With a row of average length, a phrase found twice adds idf * (2 * 2.2) / (2 + 1.2) = 1.375 *
  // idf. Longer rows add less. The sum is negated at the end, so the best match sorts first.
  double score = 0.0;
  const std::size_t n = std::min(figures.idf.size(), row.frequency.size());
  for (std::size_t i = 0; i < n; ++i) {
    const double f = row.frequency[i];
    score += figures.idf[i] *
             ((f * (kK1 + 1.0)) / (f + kK1 * (1 - kB + kB * d / figures.averageLength)));
  }
  return -1.0 * score;
}

bool ReadTableTotals(const void* block, int size, std::int64_t& rows, std::int64_t& tokens) {
  rows = 0;
  tokens = 0;
  if (size <= 0) return true;  // a table that never held a row
  const auto* p = static_cast<const unsigned char*>(block);
  const auto bytes = static_cast<std::size_t>(size);
  std::uint64_t r = 0;
  std::uint64_t t = 0;
  // The row count comes first, the token count right behind it: 0x03 0x81 0x48 gives 3 rows and
  // 200 tokens. On failure both results stay zero.
  const std::size_t first = ReadVarint(p, bytes, r);
  if (first == 0 || ReadVarint(p + first, bytes - first, t) == 0) return false;
  rows = static_cast<std::int64_t>(r);
  tokens = static_cast<std::int64_t>(t);
  return true;
}

}  // namespace pw
