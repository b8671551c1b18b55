// FTS5's bm25 ranking over an index split into several FTS5 tables
// (shards) of one database: each shard's query gives its rows' terms
// (length, phrase frequencies), the corpus figures (rows, average length,
// rows that hold each phrase) are summed over the shards, and a row is
// scored by them exactly as FTS5's own bm25() would score it in one table
// that held every row. Pure functions, and one registered on a connection.
#pragma once

#include <sqlite3.h>

#include <cstdint>
#include <string>
#include <vector>

namespace pw {

// What the score of a row needs beyond the row itself; idf per phrase of
// the query, in the order FTS5 numbers them.
struct CorpusFigures {
  double averageLength = 0;
  std::vector<double> idf;
};

// As bm25() reckons them from a table of rows rows and tokens tokens
// where hits[i] rows hold phrase i.
CorpusFigures MakeCorpusFigures(std::int64_t rows, std::int64_t tokens,
                                const std::vector<std::int64_t>& hits);

// What the score takes from a row: its length in tokens and how often
// each phrase stands in it.
struct RowTerms {
  int length = 0;
  std::vector<double> frequency;
};

// Registers pw_row_terms(table) on db, an FTS5 function that gives a
// matching row's terms as a blob for ReadRowTerms.
int RegisterRowTerms(sqlite3* db);
bool ReadRowTerms(const void* blob, int size, RowTerms& terms);

// bm25() of the row in a corpus of those figures: lower is better.
double Bm25Score(const CorpusFigures& figures, const RowTerms& row);

// The rows and the tokens of an FTS5 table from the totals FTS5 keeps for
// bm25: block of the row with id 1 of its %_data table (empty for a table
// that never held a row). False for bytes of another form.
bool ReadTableTotals(const void* block, int size, std::int64_t& rows, std::int64_t& tokens);

}  // namespace pw
