#include "archive/text_extraction.h"

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <optional>
#include <thread>

#include "archive/article_text.h"
#include "platform/process.h"

namespace pw {

namespace {

// Texts the workers may be ahead of the caller at most; about a megabyte
// of them.
constexpr std::size_t kAhead = 256;

struct Extracted {
  Status status;
  std::string text;
};

Extracted Extract(FileSystem& files, const std::string& newsDir, const std::string& fileName,
                  std::uint64_t limit) {
  Extracted e;
  e.status = ReadArticleText(files, newsDir, fileName, limit, e.text);
  return e;
}

// The results between the workers and the caller: slot i % kAhead holds
// text i until the caller has taken it.
class Results {
 public:
  explicit Results(std::size_t count) : count_(count), slots_(kAhead) {}

  // The next index to work on, once its slot is free; nothing when none is left.
  std::optional<std::size_t> claim() {
    std::unique_lock lock(mutex_);
    if (claimed_ >= count_) return std::nullopt;
    const std::size_t i = claimed_++;
    free_.wait(lock, [&] { return i < taken_ + kAhead; });
    return i;
  }
  void put(std::size_t i, Extracted e) {
    std::lock_guard lock(mutex_);
    slots_[i % kAhead] = std::move(e);
    if (i == taken_) ready_.notify_one();
  }
  Extracted take() {
    std::unique_lock lock(mutex_);
    ready_.wait(lock, [&] { return slots_[taken_ % kAhead].has_value(); });
    Extracted e = std::move(*slots_[taken_ % kAhead]);
    slots_[taken_ % kAhead].reset();
    ++taken_;
    free_.notify_all();
    return e;
  }

 private:
  std::mutex mutex_;
  std::condition_variable free_;
  std::condition_variable ready_;
  const std::size_t count_;
  std::size_t claimed_ = 0;
  std::size_t taken_ = 0;
  std::vector<std::optional<Extracted>> slots_;
};

}  // namespace

void ExtractArticleTexts(
    FileSystem& files, const std::string& newsDir, const std::vector<std::string>& fileNames,
    std::uint64_t limit,
    const std::function<void(std::size_t, const Status&, std::string&)>& take) {
  const std::size_t count = fileNames.size();
  const unsigned hardware = UsableProcessors();
  const std::size_t workers = std::min<std::size_t>({hardware, 16, count / 4 + 1});
  if (workers <= 1) {
    for (std::size_t i = 0; i < count; ++i) {
      Extracted e = Extract(files, newsDir, fileNames[i], limit);
      take(i, e.status, e.text);
    }
    return;
  }
  Results results(count);
  std::vector<std::jthread> threads;
  for (std::size_t t = 0; t < workers; ++t)
    threads.emplace_back([&] {
      while (std::optional<std::size_t> i = results.claim())
        results.put(*i, Extract(files, newsDir, fileNames[*i], limit));
    });
  for (std::size_t i = 0; i < count; ++i) {
    Extracted e = results.take();
    take(i, e.status, e.text);
  }
}

}  // namespace pw
