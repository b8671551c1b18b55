// pellwick get through a sources file: each fallback on standard error,
// and the exit status of a job in which every ticker was served.
#include <gtest/gtest.h>

#include "cli/cli_fixture.h"
#include "support/raw_http_server.h"

namespace pw {
namespace {

using test::CliWorkdir;
using test::ProgramEnd;
using test::RawHttpServer;
using test::RawRequest;
using test::RawResponse;

// Every value of the quote row, so that each answer also makes a record of
// the price history.
const std::string kFields =
    "time = \"Time\"\nquote = \"Close\"\nchange = \"Change\"\nchange_percent = \"Pct\"\n"
    "volume = \"Volume\"\n";
const std::string kAnswer =
    "Symbol,Time,Close,Change,Pct,Volume\r\nX,16:01,12.5,+0.5,4.17,1200\r\n";

std::string Sources(const RawHttpServer& server) {
  const std::string host = server.hostPort();
  return "[[quotes]]\nname = \"primary\"\nurl = \"http://" + host +
         "/primary?s={ticker}\"\nformat = \"csv\"\n" + kFields +
         "\n"
         "[[quotes]]\nname = \"backup\"\nurl = \"http://" +
         host + "/backup?s={ticker}\"\nformat = \"csv\"\n" + kFields;
}

TEST(CliSourcesGetTest, EveryFallbackIsReportedAndServedTickersExitZero) {
  RawHttpServer server;
  server.setHandler([](const RawRequest& r) {
    if (r.target.starts_with("/primary")) return RawResponse::WithStatus(404, "Not Found", "");
    return RawResponse::Ok(kAnswer);
  });
  CliWorkdir w;
  w.file("sources.toml", Sources(server));
  const ProgramEnd got = w.run({"get", "AAA", "BBB"});
  EXPECT_EQ(got.exitCode, 0) << got.err;
  EXPECT_EQ(got.err,
            "pellwick get: AAA: quotes from backup (primary: HTTP 404)\n"
            "pellwick get: BBB: quotes from backup (primary: HTTP 404)\n");
  EXPECT_EQ(test::ReadFile(w.dir.file("ticker/AAA.csv")), kAnswer);
  const ProgramEnd table = w.run({"quotes", "AAA"});
  EXPECT_EQ(table.exitCode, 0) << table.err;
  EXPECT_NE(table.out.find("\r\nAAA     16:01    12.5       +0.5      +4.17%   1200"),
            std::string::npos)
      << table.out;
  // The answer's row is in the price history, under the entry's name.
  EXPECT_NE(test::ReadFile(w.dir.file("history/AAA.csv")).find(",backup"), std::string::npos);
}

TEST(CliSourcesGetTest, ATickerNoEntryServesIsNamedAndTheJobEndsWithStatusOne) {
  RawHttpServer server;
  server.setHandler([](const RawRequest& r) {
    if (r.target.find("s=BAD") != std::string::npos)
      return RawResponse::Ok("Symbol,Open\r\nBAD,1\r\n");
    return RawResponse::Ok(kAnswer);
  });
  CliWorkdir w;
  w.file("sources.toml", Sources(server));
  const ProgramEnd got = w.run({"get", "BAD", "AAA"});
  EXPECT_EQ(got.exitCode, 1);
  EXPECT_EQ(got.err.rfind("pellwick get: BAD: no quotes (primary: ", 0), 0u) << got.err;
  EXPECT_NE(got.err.find("; backup: "), std::string::npos) << got.err;
  EXPECT_EQ(test::ReadFile(w.dir.file("ticker/AAA.csv")), kAnswer);
}

}  // namespace
}  // namespace pw
