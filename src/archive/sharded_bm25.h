// FTS5's bm25 ranking over an index split into several FTS5 tables
// (shards) of one database: the corpus figures (rows, average length,
// rows that hold each phrase) are summed over the shards first, and the
// ranking function of each shard's query scores a row by them, exactly as
// FTS5's own bm25() would in one table that held every row. Calls on one
// connection from one thread at a time.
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

// Registers the ranking function pw_bm25(table, figures) on db; figures
// are bound with BindCorpusFigures and must outlive the statement's steps.
int RegisterShardedBm25(sqlite3* db);
int BindCorpusFigures(sqlite3_stmt* statement, int index, const CorpusFigures* figures);

// The rows and the tokens of FTS5 table, read from the totals that FTS5
// keeps for bm25 (the "averages" record of its %_data table).
int ReadTableTotals(sqlite3* db, const std::string& table, std::int64_t& rows,
                    std::int64_t& tokens);

}  // namespace pw
