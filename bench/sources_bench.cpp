// The readers of today's answers, as a user runs them: pellwick headlines
// over 1000 stored RSS feeds of 50 KB against xmllint --xpath
// "//item/title/text()" over the same files in one process, and pellwick
// quotes over 1000 stored JSON quote answers against jq -r
// .quoteResponse.result[0].regularMarketPrice over the same files in one
// process; whole processes, best of several runs, in the same run. Each is
// also set against the read floor: opening and reading the same files.
#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "bench_support.h"
#include "platform/cp1252_text.h"

namespace {

// Both folders of data use this count, and the checks in main lean on it: quotes must print
// exactly 1001 lines, one more than there are tickers, and headlines at least 1000.
constexpr int kTickers = 1000;
// An upper bound, not an exact size: Feed stops at the last whole item that still fits.
constexpr std::size_t kFeedBytes = 50 * 1000;
constexpr int kRepetitions = 5;

// The pointers must follow the nesting and the field names that JsonQuote writes, with 0 as the
// index into its one-element result array. A field renamed in one place has to be renamed in the
// other.
const char kSources[] = R"([[quotes]]
name = "json"
url = "https://api.example/v7/finance/quote?symbols={ticker}"
format = "json"
quote = "/quoteResponse/result/0/regularMarketPrice"
change = "/quoteResponse/result/0/regularMarketChange"
change_percent = "/quoteResponse/result/0/regularMarketChangePercent"
time = "/quoteResponse/result/0/regularMarketTime"
volume = "/quoteResponse/result/0/regularMarketVolume"

[[headlines]]
name = "rss"
url = "https://news.example/rss?s={ticker}"
format = "feed"
)";

// Builds one well-formed RSS document from random words. The words are converted to UTF-8 because
// the XML declaration promises that encoding, and the entity in each title gives both readers
// something to decode.
std::string Feed(std::mt19937& rng, const std::string& ticker) {
  std::string feed = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<rss version=\"2.0\">\n"
                     "<channel>\n<title>" + ticker + " news</title>\n"
                     "<link>https://news.example/" + ticker + "</link>\n";
  const std::string tail = "</channel>\n</rss>\n";
  for (int n = 0;; ++n) {
    // The item number supplies the last digit of the hour, so hours run from 10 to 19: item 3 is
    // dated 13:01:00, and so is item 13. Link and guid carry the full number and stay distinct
    // within the feed.
    const std::string item =
        "<item>\n<title>" + pw::Cp1252ToUtf8(pw::bench::Words(rng, 40 + rng() % 40)) + " &amp; " +
        ticker + "</title>\n<link>https://news.example/" + ticker + "/" + std::to_string(n) +
        "</link>\n<description>" + pw::Cp1252ToUtf8(pw::bench::Words(rng, 200 + rng() % 200)) +
        "</description>\n<pubDate>Mon, 08 Jun 1998 1" + std::to_string(n % 10) +
        ":01:00 -0500</pubDate>\n<guid>urn:" + ticker + ":" + std::to_string(n) +
        "</guid>\n</item>\n";
    // The closing tags are counted before the item is added, so the finished feed never exceeds
    // kFeedBytes and no item is cut in half. The item that does not fit is dropped, though its
    // random draws are spent.
    if (feed.size() + item.size() + tail.size() > kFeedBytes) break;
    feed += item;
  }
  return feed + tail;
}

// A quote answer of the common v7 shape, with the fields such answers carry.
std::string JsonQuote(std::mt19937& rng, const std::string& ticker) {
  const unsigned cents = static_cast<unsigned>(rng() % 100000);
  std::string fields;
  // None of these fields is named in kSources. They stand ahead of the price, so a reader has to
  // get past them to reach the values it wants. Each ends in a comma, which joins it to the price
  // field that follows.
  for (const char* name : {"regularMarketOpen", "regularMarketDayHigh", "regularMarketDayLow",
                           "fiftyTwoWeekHigh", "fiftyTwoWeekLow", "bid", "ask", "marketCap",
                           "trailingPE", "epsTrailingTwelveMonths", "averageDailyVolume3Month"})
    fields += std::string("\"") + name + "\":" + std::to_string(rng() % 100000) + "." +
              std::to_string(rng() % 100) + ",";
  return "{\"quoteResponse\":{\"result\":[{\"language\":\"en-US\",\"region\":\"US\","
         "\"quoteType\":\"EQUITY\",\"currency\":\"USD\",\"exchange\":\"NYQ\",\"shortName\":\"" +
         ticker + " Corporation\"," + fields + "\"regularMarketPrice\":" +
         std::to_string(cents / 100) + "." + std::to_string(cents % 100) +
         ",\"regularMarketChange\":-1.25,\"regularMarketChangePercent\":-0.8912,"
         "\"regularMarketTime\":897321660,\"regularMarketVolume\":" +
         std::to_string(rng() % 9000000) + ",\"symbol\":\"" + ticker +
         "\"}],\"error\":null}}\n";
}

// The status left behind is that of the last repetition, with -1 standing for a run that gave
// none. The next call overwrites it, so main copies it after each measurement.
double BestOf(const std::vector<std::string>& args, const std::string& out, int& status) {
  // Starting from the largest duration lets the first run become the best without a special case.
  auto best = std::chrono::steady_clock::duration::max();
  for (int i = 0; i < kRepetitions; ++i) {
    const auto t0 = std::chrono::steady_clock::now();
    status = pw::bench::RunTo(args, out, true).value_or(-1);
    best = std::min(best, std::chrono::steady_clock::now() - t0);
  }
  return pw::bench::Milliseconds(best);
}

// Opening and reading every file once, in this process.
double ReadFloor(const std::vector<std::string>& paths) {
  // One buffer serves all files and is allocated before the clock starts, so the timing holds just
  // the opening, reading and closing.
  std::vector<char> buffer(128 * 1024);
  auto best = std::chrono::steady_clock::duration::max();
  for (int i = 0; i < kRepetitions; ++i) {
    const auto t0 = std::chrono::steady_clock::now();
    for (const std::string& path : paths) {
      const int fd = ::open(path.c_str(), O_RDONLY);
      // The loop body is empty because the bytes are not needed. Reading ends at 0 (end of file)
      // or at a negative result; a file that did not open is passed over.
      while (fd >= 0 && ::read(fd, buffer.data(), buffer.size()) > 0) {
      }
      if (fd >= 0) ::close(fd);
    }
    best = std::min(best, std::chrono::steady_clock::now() - t0);
  }
  return pw::bench::Milliseconds(best);
}

// A last line without a line break counts too, and a file that cannot be opened gives 0, which
// main's checks then reject.
long Lines(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  long lines = 0;
  for (std::string line; std::getline(in, line);) ++lines;
  return lines;
}

// Ratios below 1 mean ours was faster: 30 ms against 60 ms prints 0.50, just meeting the goal. The
// goal is only printed; missing it does not change the exit status.
void Report(const char* what, const char* peer, double ours, double theirs, double floor) {
  std::printf(
      "%s: %.2f x %s (goal at most 0.5; ours %.1f ms, peer %.1f ms), %.1f x the read floor "
      "(%.1f ms)\n",
      what, ours / theirs, peer, ours, theirs, ours / floor, floor);
}

}  // namespace

int main() {
  const std::string work = pw::bench::MakeTempDir("pw-sources-bench");
  const std::string tickerDir = work + "/ticker/";
  std::filesystem::create_directory(tickerDir);
  std::ofstream(work + "/sources.toml", std::ios::binary) << kSources;
  // A fixed seed gives the same pages on every run, so results can be compared between runs.
  std::mt19937 rng(1998);
  std::vector<std::string> feeds;
  std::vector<std::string> answers;
  std::string list;
  for (int i = 0; i < kTickers; ++i) {
    const std::string name = pw::bench::TickerName(i);
    list += name + "\r\n";
    feeds.push_back(tickerDir + name + ".xml");
    answers.push_back(tickerDir + name + ".json");
    // The stream is a temporary, closed at the end of the statement, so the file is complete on
    // disk before any program is started on it.
    std::ofstream(feeds.back(), std::ios::binary) << Feed(rng, name);
    std::ofstream(answers.back(), std::ios::binary) << JsonQuote(rng, name);
  }
  std::ofstream(work + "/t_list.txt", std::ios::binary) << list;
  ::setenv("LC_ALL", "C", 1);
  ::setenv("TZ", "UTC0", 1);

  // The expression has to come before the file names. Passing all the files in one call charges
  // the peer for a single process start, just as ours is.
  std::vector<std::string> xmllint{"xmllint", "--xpath", "//item/title/text()"};
  xmllint.insert(xmllint.end(), feeds.begin(), feeds.end());
  std::vector<std::string> jq{"jq", "-r", ".quoteResponse.result[0].regularMarketPrice"};
  jq.insert(jq.end(), answers.begin(), answers.end());
  const std::string out = work + "/out";
  int status = 0;
  // Once each first, for the page cache.
  pw::bench::RunTo(xmllint, out, true);
  pw::bench::RunTo(jq, out, true);

  const double headlines = BestOf({PW_PELLWICK, "--workdir", work, "headlines"}, out, status);
  // All programs write to the same output file, so the lines must be counted before the next
  // BestOf replaces them.
  const long headlineLines = Lines(out);
  const int headlineStatus = status;
  const double peerXml = BestOf(xmllint, out, status);
  const int xmlStatus = status;
  const double quotes = BestOf({PW_PELLWICK, "--workdir", work, "quotes"}, out, status);
  const long quoteLines = Lines(out);
  const int quoteStatus = status;
  const double peerJq = BestOf(jq, out, status);
  const int jqStatus = status;
  // The floors are taken while the files still exist and after the programs have read them, so
  // they too profit from the page cache.
  const double feedFloor = ReadFloor(feeds);
  const double answerFloor = ReadFloor(answers);
  // Removing the folder before the checks means the error returns below leave nothing behind.
  std::filesystem::remove_all(work);

  // A fast time means nothing if the work was not done, so exit status and line counts are checked
  // before any ratio is printed.
  if (headlineStatus != 0 || quoteStatus != 0 || quoteLines != kTickers + 1 || headlineLines < kTickers) {
    std::fprintf(stderr, "sources: pellwick failed (status %d and %d, %ld and %ld lines)\n",
                 headlineStatus, quoteStatus, headlineLines, quoteLines);
    return 1;
  }
  // The peers are held to status 0 only; their output is not examined.
  if (xmlStatus != 0 || jqStatus != 0) {
    std::fprintf(stderr, "sources: xmllint or jq could not be run (status %d, %d)\n", xmlStatus,
                 jqStatus);
    return 1;
  }
  std::printf("%d tickers, %ld headlines; whole processes, best of %d\n", kTickers,
              headlineLines, kRepetitions);
  Report("headlines over stored feeds", "xmllint --xpath", headlines, peerXml, feedFloor);
  Report("quotes over stored JSON answers", "jq -r", quotes, peerJq, answerFloor);
  return 0;
}
