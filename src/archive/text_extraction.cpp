#include "archive/text_extraction.h"

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <optional>
#include <thread>

#include "archive/article_text.h"
#include "lists/article_path.h"

namespace pw {

namespace {

// Texts waiting for the caller at most; about a megabyte of them.
constexpr std::size_t kAhead = 64;

struct Extracted {
  Status status;
  std::string text;
};

Extracted Extract(FileSystem& files, const std::string& newsDir, const std::string& fileName,
                  std::uint64_t limit) {
  Extracted e;
  const std::string path = ArticlePath(newsDir, fileName);
  if (path.empty()) {
    e.status = Status::NotFound("Not an article in the news folder: " + fileName);
    return e;
  }
  std::string bytes;
  e.status = ReadArticle(files, path, limit, bytes);
  if (e.status.ok()) e.text = ArticleText(bytes);
  return e;
}

}  // namespace

void ExtractArticleTexts(FileSystem& files, const std::string& newsDir,
                         const std::vector<std::string>& fileNames, std::uint64_t limit,
                         const std::function<void(std::size_t, const Status&, std::string&)>& take) {
  const std::size_t count = fileNames.size();
  const unsigned hardware = std::max(1u, std::thread::hardware_concurrency());
  const std::size_t workers = std::min<std::size_t>({hardware, 16, count / 4 + 1});
  if (workers <= 1) {
    for (std::size_t i = 0; i < count; ++i) {
      Extracted e = Extract(files, newsDir, fileNames[i], limit);
      take(i, e.status, e.text);
    }
    return;
  }
  std::mutex mutex;
  std::condition_variable changed;
  std::deque<std::optional<Extracted>> window;  // results from `done` on
  std::size_t claimed = 0;
  std::size_t done = 0;
  bool stop = false;
  auto work = [&] {
    std::unique_lock lock(mutex);
    for (;;) {
      changed.wait(lock, [&] { return stop || claimed >= count || claimed < done + kAhead; });
      if (stop || claimed >= count) return;
      const std::size_t i = claimed++;
      if (window.size() <= i - done) window.resize(i - done + 1);
      lock.unlock();
      Extracted e = Extract(files, newsDir, fileNames[i], limit);
      lock.lock();
      window[i - done] = std::move(e);
      changed.notify_all();
    }
  };
  std::vector<std::thread> threads;
  for (std::size_t t = 0; t < workers; ++t) threads.emplace_back(work);
  {
    std::unique_lock lock(mutex);
    while (done < count) {
      changed.wait(lock, [&] { return !window.empty() && window.front().has_value(); });
      Extracted e = std::move(*window.front());
      window.pop_front();
      const std::size_t i = done++;
      changed.notify_all();
      lock.unlock();
      take(i, e.status, e.text);
      lock.lock();
    }
    stop = true;
    changed.notify_all();
  }
  for (std::thread& t : threads) t.join();
}

}  // namespace pw
