/*
 * Scans on worker threads while the calling thread takes the results in index order. The workers
 * draw indexes from a shared Board and put each result in its slot; the taker waits for slot i,
 * empties it and so lets the workers go further.
 */
#include "cli/ordered_scans.h"

#include <condition_variable>
#include <mutex>
#include <optional>
#include <thread>

namespace pw {

namespace {

// What the workers and the taking thread share, under mutex.
struct Board {
  std::mutex mutex;
  // Workers and taker wait on it for different things, hence notify_all throughout.
  std::condition_variable changed;
  std::vector<std::optional<TickerScan>> done;  // by index, until taken
  std::size_t next = 0;                         // the next index to scan
  std::size_t taken = 0;                        // indexes below are taken
  bool stop = false;
};

void Work(Board& board, std::size_t count, std::size_t ahead,
          const std::function<TickerScan(std::size_t)>& scan) {
  std::unique_lock<std::mutex> lock(board.mutex);
  for (;;) {
    // With taken 2 and ahead 4, indexes up to 5 may start and 6 waits. ahead must be at least 1,
    // or nothing would start.
    board.changed.wait(lock, [&] {
      return board.stop || board.next >= count || board.next < board.taken + ahead;
    });
    if (board.stop || board.next >= count) return;
    const std::size_t i = board.next++;
    // Unlocked while scanning, or the scans would run one at a time.
    lock.unlock();
    TickerScan result = scan(i);
    lock.lock();
    board.done[i] = std::move(result);
    board.changed.notify_all();
  }
}

}  // namespace

void RunOrderedScans(std::size_t count, unsigned threads, std::size_t ahead,
                     const std::function<TickerScan(std::size_t)>& scan,
                     const std::function<bool(std::size_t, TickerScan&)>& take) {
  if (threads <= 1 || count <= 1) {
    for (std::size_t i = 0; i < count; ++i) {
      TickerScan result = scan(i);
      if (!take(i, result)) return;
    }
    return;
  }
  Board board;
  board.done.resize(count);
  std::vector<std::jthread> workers;
  for (unsigned t = 0; t < threads; ++t)
    workers.emplace_back([&] { Work(board, count, ahead, scan); });
  for (std::size_t i = 0; i < count; ++i) {
    TickerScan result;
    {
      std::unique_lock<std::mutex> lock(board.mutex);
      board.changed.wait(lock, [&] { return board.done[i].has_value(); });
      result = std::move(*board.done[i]);
      board.done[i].reset();
      board.taken = i + 1;
    }
    board.changed.notify_all();
    if (!take(i, result)) break;
  }
  {
    // Needed after an early break: the workers, joined on return before board goes, would
    // otherwise wait forever.
    std::lock_guard<std::mutex> lock(board.mutex);
    board.stop = true;
  }
  board.changed.notify_all();
}

}  // namespace pw
