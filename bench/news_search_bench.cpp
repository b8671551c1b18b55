// The news search as a user runs it: "pellwick news search WORD" over
// 10,000 stored articles of 50 KB with their index in place, and the same
// command with the index deleted first, which builds it from the articles;
// each against "grep -ril WORD news/" over the same files (the search
// without an index), whole processes, best of several runs, in the same
// run. The word stands in the visible text of one article in a hundred, so
// that grep reads every file to its end, as a search for a rare word does.
// The build is also set against its floor: the articles' visible text
// alone, read with the HTML parser on every processor in this process.
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "archive/text_extraction.h"
#include "bench_support.h"
#include "platform/posix_file_system.h"
#include "platform/process.h"

namespace {

constexpr int kArticles = 10000;
constexpr std::size_t kArticleBytes = 50 * 1000;
constexpr int kNeedleEvery = 100;
constexpr int kSearchRuns = 15;
constexpr int kBuildRuns = 3;
const char kNeedle[] = "zeppelin";

// Words of a language: made of syllables, drawn by Zipf's law, as the
// words of real text are.
class Vocabulary {
 public:
  explicit Vocabulary(std::mt19937& rng) {
    const char* syllables[] = {"ka",  "to", "mer", "ger", "an",  "sil", "ver", "bo", "ra", "ne",
                               "qui", "st", "ol",  "en",  "tri", "ump", "ha",  "lo", "di", "vest"};
    while (words_.size() < 20000) {
      std::string w;
      const int parts = 1 + static_cast<int>(rng() % 4);
      for (int i = 0; i < parts; ++i) w += syllables[rng() % std::size(syllables)];
      if (w != kNeedle) words_.push_back(w);
    }
    double sum = 0;
    for (std::size_t i = 0; i < words_.size(); ++i) {
      sum += 1.0 / static_cast<double>(i + 1);
      cumulative_.push_back(sum);
    }
  }
  const std::string& pick(std::mt19937& rng) const {
    std::uniform_real_distribution<double> u(0, cumulative_.back());
    const double x = u(rng);
    auto it = std::lower_bound(cumulative_.begin(), cumulative_.end(), x);
    return words_[static_cast<std::size_t>(it - cumulative_.begin())];
  }

 private:
  std::vector<std::string> words_;
  std::vector<double> cumulative_;
};

std::string Sentence(std::mt19937& rng, const Vocabulary& v, bool needle) {
  std::string s;
  const int length = 8 + static_cast<int>(rng() % 14);
  for (int i = 0; i < length; ++i) {
    if (i) s += ' ';
    s += (needle && i == length / 2) ? std::string(kNeedle) : v.pick(rng);
  }
  s[0] = static_cast<char>(s[0] - 32);
  return s + ". ";
}

// A news article's page of about kArticleBytes as sites serve them: a head
// with a style sheet and scripts, navigation, the story in paragraphs, and
// a footer of links.
std::string Article(std::mt19937& rng, const Vocabulary& v, int n, bool needle) {
  std::string page =
      "<!DOCTYPE html>\n<html lang=\"en\"><head><meta charset=\"utf-8\">\n<title>" +
      Sentence(rng, v, false) +
      "</title>\n<link rel=\"stylesheet\" href=\"/css/site.css\">\n"
      "<style>body{font-family:serif}.nav a{margin:0 4px}.story p{line-height:1.5}</style>\n"
      "<script>window.dataLayer=window.dataLayer||[];function track(e){dataLayer.push(e)}";
  while (page.size() < 6000) page += "track({event:'view',id:" + std::to_string(rng()) + "});";
  page += "</script>\n</head><body>\n<div class=\"nav\">";
  for (int i = 0; i < 30; ++i)
    page += "<a href=\"/section/" + v.pick(rng) + "\">" + v.pick(rng) + "</a>";
  page += "</div>\n<article class=\"story\"><h1>" + Sentence(rng, v, false) + "</h1>\n";
  const std::size_t storyEnd = kArticleBytes - 6000;
  const int needleAt = static_cast<int>(rng() % 20);
  for (int p = 0; page.size() < storyEnd; ++p) {
    page += "<p>";
    for (int s = 0; s < 5; ++s) page += Sentence(rng, v, needle && p == needleAt && s == 2);
    page += "</p>\n";
    if (p % 6 == 5)
      page += "<figure><img src=\"/img/" + std::to_string(n) + "-" + std::to_string(p) +
              ".jpg\" alt=\"\"><figcaption>" + Sentence(rng, v, false) + "</figcaption></figure>\n";
  }
  page += "</article>\n<footer><ul>";
  while (page.size() < kArticleBytes - 200)
    page += "<li><a href=\"/more/" + std::to_string(rng()) + "\">" + v.pick(rng) + "</a></li>";
  return page + "</ul></footer>\n</body></html>\n";
}

using Clock = std::chrono::steady_clock;

double TimeOf(const std::function<void()>& run) {
  const auto t0 = Clock::now();
  run();
  return pw::bench::Milliseconds(Clock::now() - t0);
}

std::set<std::string> Lines(const std::string& path, bool secondField) {
  std::ifstream in(path);
  std::set<std::string> lines;
  for (std::string line; std::getline(in, line);) {
    if (secondField) line = line.substr(line.rfind('\t') + 1);
    lines.insert(std::filesystem::path(line).filename().string());
  }
  return lines;
}

}  // namespace

// With a folder named, the articles are made there and kept, for a look
// at them or a profiler's run; without, in a temporary folder removed at
// the end.
int main(int argc, char** argv) {
  const bool keep = argc > 1;
  const std::string work =
      keep ? std::string(argv[1]) : pw::bench::MakeTempDir("pw-news-search-bench");
  std::filesystem::create_directories(work);
  const std::string news = work + "/news";
  std::filesystem::create_directory(news);
  std::mt19937 rng(1998);
  const Vocabulary vocabulary(rng);
  std::string list;
  std::size_t bytes = 0;
  for (int i = 0; i < kArticles; ++i) {
    const std::string page = Article(rng, vocabulary, i, i % kNeedleEvery == 7);
    bytes += page.size();
    std::ofstream(news + "/news" + std::to_string(i) + ".html", std::ios::binary) << page;
    list += "980608: T" + std::to_string(i % 50) + " - Story " + std::to_string(i) + "\r\nnews" +
            std::to_string(i) + ".html\r\n";
  }
  std::ofstream(work + "/n_list.txt", std::ios::binary) << list;
  std::printf("%d articles, %.0f MB, \"%s\" in %d of them\n", kArticles,
              static_cast<double>(bytes) / 1e6, kNeedle, kArticles / kNeedleEvery);

  const std::string ourOut = work + "/ours.txt";
  const std::string grepOut = work + "/grep.txt";
  const std::vector<std::string> ours = {PW_PELLWICK, "--workdir", work, "news", "search", kNeedle};
  // grep at its best: in whichever locale it is faster here.
  double grepMs = 1e300;
  for (const char* locale : {"C", "C.UTF-8"}) {
    ::setenv("LC_ALL", locale, 1);
    pw::bench::RunGrep({"grep", "-ril", kNeedle, news + "/"}, grepOut);  // warms the cache
    for (int r = 0; r < 5; ++r)
      grepMs = std::min(grepMs, TimeOf([&] {
                          pw::bench::RunGrep({"grep", "-ril", kNeedle, news + "/"}, grepOut);
                        }));
  }
  ::unsetenv("LC_ALL");
  const std::set<std::string> grepFiles = Lines(grepOut, false);

  double buildMs = 1e300;
  for (int r = 0; r < kBuildRuns; ++r) {
    std::filesystem::remove(news + "/index.sqlite");
    buildMs = std::min(buildMs, TimeOf([&] { pw::bench::RunTo(ours, ourOut); }));
  }
  double searchMs = 1e300;
  for (int r = 0; r < kSearchRuns; ++r)
    searchMs = std::min(searchMs, TimeOf([&] { pw::bench::RunTo(ours, ourOut); }));
  const std::set<std::string> ourFiles = Lines(ourOut, true);
  std::vector<std::string> names;
  names.reserve(kArticles);
  for (int i = 0; i < kArticles; ++i) names.push_back("news" + std::to_string(i) + ".html");
  pw::PosixFileSystem files;
  std::size_t textBytes = 0;
  double parseMs = 1e300;
  for (int r = 0; r < 2; ++r) {
    textBytes = 0;
    parseMs = std::min(
        parseMs, TimeOf([&] {
          pw::ExtractArticleTexts(
              files, news + "/", names, std::uint64_t{1} << 30,
              [&](std::size_t, const pw::Status&, std::string& text) { textBytes += text.size(); });
        }));
  }
  if (ourFiles != grepFiles)
    std::printf("warning: the search found %zu articles, grep %zu\n", ourFiles.size(),
                grepFiles.size());

  std::printf(
      "news search, index in place: %.3f x grep -ril (goal at most 0.05; ours %.1f ms, "
      "peer %.1f ms)\n",
      searchMs / grepMs, searchMs, grepMs);
  std::printf(
      "news search, index built first: %.2f x grep -ril (goal at most 5; ours %.1f ms, "
      "peer %.1f ms), %.2f x its floor (the visible text alone, %.0f MB of it, read with the "
      "HTML parser on %u threads in one process: %.1f ms)\n",
      buildMs / grepMs, buildMs, grepMs, buildMs / parseMs, static_cast<double>(textBytes) / 1e6,
      pw::UsableProcessors(), parseMs);
  std::printf("index: %.0f MB\n",
              static_cast<double>(std::filesystem::file_size(news + "/index.sqlite")) / 1e6);
  if (!keep) std::filesystem::remove_all(work);
  return 0;
}
