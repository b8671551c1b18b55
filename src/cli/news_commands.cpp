/*
 * Stores news articles named on standard input and searches those already stored. For news get,
 * OpenNewsList first takes hold of the list and reads it; then a worker thread runs NewsGetRun
 * line by line, fetching, storing and listing each article before the next, while the calling
 * thread waits for signals. The worker's messages and output are gathered in the run and written
 * only after it has been joined. The search takes no hold of the list and only asks whether
 * another holds it.
 */
#include "cli/news_commands.h"

#include <atomic>
#include <functional>
#include <thread>

#include "app/list_files.h"
#include "app/news_list_lock.h"
#include "archive/article_archive.h"
#include "archive/news_search.h"
#include "cli/command_session.h"
#include "platform/interrupts.h"
#include "transfer/news_download.h"

namespace pw {

namespace {

struct HeadlineLine {
  std::string text;
  std::string address;
};

// "text<TAB>address": the address after the last tab, which no address
// holds.
bool SplitHeadlineLine(const std::string& line, HeadlineLine& headline) {
  const std::size_t tab = line.rfind('\t');
  if (tab == std::string::npos) return false;
  headline.text = line.substr(0, tab);
  headline.address = line.substr(tab + 1);
  return !headline.text.empty();
}

// The articles of one run, on a thread of its own so that a signal can
// end the transfer in flight by closing the session.
class NewsGetRun {
 public:
  // Keeps references only: the context, the entries and the session must outlive the run. The
  // entries are the caller's list, which grows as articles are stored.
  NewsGetRun(const CommandContext& context, std::vector<NewsRecord>& entries, HttpSession& session)
      : context_(context), entries_(entries), session_(session) {}

  // Stores the articles of the lines until they end, the run has to
  // stop, or interrupted() says so.
  void run(InputLines& input, const std::function<bool()>& interrupted) {
    std::string line;
    int number = 0;
    while (!interrupted() && input.next(line)) {
      // Empty lines are counted too, so that the number told is the line's place in the input.
      ++number;
      if (line.empty()) continue;
      HeadlineLine headline;
      if (!SplitHeadlineLine(line, headline)) {
        fail("line " + std::to_string(number) +
             ": no headline text and tab before an address (pellwick headlines --urls "
             "prints such lines)");
        continue;
      }
      // A false from fetch means that later lines would fare no better, such as a full list or a
      // failed write; a failure of one address alone returns true.
      if (!fetch(headline)) return;
    }
    if (!input.status().ok()) fail(input.status().message());
  }

  const std::vector<std::string>& problems() const { return problems_; }
  const std::string& printed() const { return printed_; }
  bool failed() const { return failed_; }

 private:
  // Makes the exit status 1. What is only worth telling, such as a headline already listed, goes
  // straight into problems_ and leaves the status alone.
  void fail(const std::string& why) {
    problems_.push_back(why);
    failed_ = true;
  }

  bool fetch(const HeadlineLine& headline);
  bool list(const NewsRecord& entry, const std::string& newsDir);

  const CommandContext& context_;
  std::vector<NewsRecord>& entries_;
  HttpSession& session_;
  // Written by the worker without a lock; the accessors may be called only once its thread has
  // been joined.
  std::vector<std::string> problems_;
  std::string printed_;
  bool failed_ = false;
};

bool NewsGetRun::fetch(const HeadlineLine& headline) {
  // Gathered anew for each headline, so that an article stored earlier in this run counts as well,
  // and a line given twice is fetched once.
  std::vector<std::string> texts;
  texts.reserve(entries_.size());
  for (const NewsRecord& e : entries_) texts.push_back(e.text);
  if (IsAlreadyInNewsList(texts, headline.text)) {
    problems_.push_back("already in the news list, passed over: " + headline.text);
    return true;
  }
  const std::string& newsDir = context_.workspace.newsDir;
  // The folder is searched for a free number only while the list has room; -1 stands for both
  // refusals, which the size tells apart below.
  const int number = entries_.size() < static_cast<std::size_t>(kNewsCapacity)
                         ? FindFreeNewsNumber(context_.files, newsDir)
                         : -1;
  if (number < 0) {
    fail(entries_.size() >= static_cast<std::size_t>(kNewsCapacity)
             ? "the news list is full (1000 entries); nothing more is stored"
             : "news0.html to news999.html are all taken; nothing more is stored");
    return false;
  }
  NewsArticleRequest request;
  if (Status s = request.send(session_, headline.address); !s.ok()) {
    fail(s.message());
    return true;
  }
  const NewsRecord entry{NewsFileName(number), headline.text};
  ArticleBodyResult body = request.receive(context_.files, newsDir + entry.fileName);
  // Asked before body.file: too large a page is the fault of this address, so the run goes on,
  // while a file that cannot be written ends it.
  if (body.tooLarge) {
    fail("Cannot download " + headline.address + ": " + body.failure);
    return true;
  }
  if (!body.file.ok()) {
    fail("The article could not be stored. " + body.file.message());
    return false;
  }
  // Counts as a failure for the exit status, yet the part that came is still completed and listed
  // below.
  if (body.cutShort)
    fail("Only the start of " + headline.address + " came (kept as " + entry.fileName +
         "): " + body.failure);
  const ArchiveOutcome outcome = CompleteStoredArticle(
      session_, context_.files, {newsDir, entry.fileName, headline.address, entry.text},
      ResourceLimits{.mostFileBytes = context_.line.settings.maxPageBytes},
      context_.line.settings.maxPageBytes);
  // The notes are told but do not fail the run; only outcome.page decides whether the article is
  // listed.
  for (const std::string& note : outcome.notes) problems_.push_back(entry.fileName + ": " + note);
  if (!outcome.page.ok()) {
    fail("The article could not be stored. " + outcome.page.message());
    return false;
  }
  return list(entry, newsDir);
}

// The entry into n_list.txt at once, so that an article on the disk is
// never one the list lacks for long.
bool NewsGetRun::list(const NewsRecord& entry, const std::string& newsDir) {
  // Added first because the whole vector is what gets saved. When saving fails, the entry and its
  // stored files are both taken back, so that memory, list and folder agree again.
  entries_.push_back(entry);
  const Status s =
      SaveNewsEntries(context_.files, WorkPath(context_.workspace, kNewsListFile), entries_);
  if (!s.ok()) {
    entries_.pop_back();
    DeleteStoredArticles(context_.files, newsDir, {entry.fileName});
    fail("Cannot save the news list, so " + entry.fileName + " was not kept: " + s.message());
    return false;
  }
  // Reached only after the save, so each line printed names an article that is in the list.
  printed_ += entry.text + "\t" + entry.fileName + "\n";
  return true;
}

// Holds the news list and reads it whole; false, with why told, otherwise.
bool OpenNewsList(const CommandContext& context, std::unique_ptr<HeldFile>& hold,
                  NewsEntriesLoad& list) {
  Status error;
  // Held before the list is read, as the later saves write back everything that was read. The hold
  // goes to the caller, which keeps it for the whole run.
  switch (HoldNewsList(context.files, context.workspace, hold, error)) {
    case HeldFile::Hold::kHeld: break;
    case HeldFile::Hold::kBusy:
      context.report(
          "the news list of this folder is open in a Pellwick window (or another news get is "
          "adding to it); nothing was fetched. Close the window and run news get again.");
      return false;
    case HeldFile::Hold::kFailed:
      context.report(error.message() + "; nothing was fetched");
      return false;
  }
  list = ReadNewsEntries(context.files, WorkPath(context.workspace, kNewsListFile));
  // Saving after a partial read would drop the entries that were not read.
  if (!list.readWhole) {
    context.report(list.status.message() + "; nothing was fetched, so that no entry is lost");
    return false;
  }
  if (Status s = context.files.createDirectory(context.workspace.newsDir); !s.ok()) {
    context.report(s.message() + "; nothing was fetched");
    return false;
  }
  return true;
}

}  // namespace

int RunNewsGetCommand(const CommandContext& context) {
  // Declared first and so released last, after the worker has ended and the session is gone.
  std::unique_ptr<HeldFile> hold;
  NewsEntriesLoad list;
  if (!OpenNewsList(context, hold, list)) return 1;
  IgnoreBrokenPipes();
  InterruptWatch interrupts;
  TransferSession session;
  if (!OpenCommandSession(context, session)) return 1;
  InputLines input(kStandardInput);
  NewsGetRun run(context, list.entries, *session.session());
  {
    // The flags are declared before the worker, and the block ends by joining it, so they outlive
    // its use of them and the results can be read below without a lock.
    std::atomic<bool> stop{false};
    std::atomic<bool> done{false};
    std::jthread worker([&] {
      run.run(input, [&] { return stop.load(); });
      // Set before the wake, so that the waiting loop finds it true and ends.
      done = true;
      interrupts.wake();
    });
    // A signal does not end this loop; it goes on until the worker has finished.
    while (!done) {
      interrupts.wait();
      // A signal ends the transfer in flight at once and the run after it.
      if (interrupts.caught() != 0 && !stop) {
        // Set before the session is closed: the worker, its transfer broken off, then sees stop
        // before it reads another line. The test of stop above makes this happen once.
        stop = true;
        session.close();
      }
    }
  }
  context.out.write(run.printed());
  const int status = context.finishOutput(run.failed() ? 1 : 0);
  for (const std::string& p : run.problems()) context.report(p);
  if (interrupts.caught() != 0) {
    context.report("interrupted; the articles stored before stay in the news list");
    interrupts.endByCaughtSignal();
    // Reached if the call above returns; 128 plus the signal number is the shell's convention, 130
    // for SIGINT (2).
    return 128 + interrupts.caught();
  }
  return status;
}

int RunNewsSearchCommand(const CommandContext& context) {
  const NewsEntriesLoad list =
      ReadNewsEntries(context.files, WorkPath(context.workspace, kNewsListFile));
  if (!list.readWhole) {
    context.report(list.status.message());
    return 1;
  }
  NewsQuery query;
  for (const std::string& w : context.line.words) query.words.push_back(WordAsUtf8(w));
  query.ticker = context.line.ticker;
  query.dayKey = context.line.dayKey;
  // While a window holds the list, n_list.txt is what it was when the
  // window started; the index, which the window keeps, stands instead.
  const bool listStands = !NewsListHeldElsewhere(context.files, context.workspace);
  const NewsSearchResult result = SearchNews(context.files, context.workspace.newsDir, list.entries,
                                             listStands, query, context.line.settings.maxPageBytes);
  // Only a notice: the matches are still printed and the status is not changed.
  if (result.damaged)
    context.report("the search index was damaged; it was built anew from the articles");
  if (!result.status.ok()) {
    context.report(result.status.message());
    return 1;
  }
  if (result.noWords) {
    context.report("nothing to search for: the words hold only blanks and punctuation");
    return kUsageErrorStatus;
  }
  for (const NewsRecord& m : result.matches) {
    // A failed write ends the printing early; finishOutput settles the status. No match at all is
    // no failure here.
    if (!context.out.write(m.text + "\t" + m.fileName + "\n").ok()) break;
  }
  return context.finishOutput(0);
}

}  // namespace pw
