/*
 * Loads both list files, notes for each whether it may be written back, and lets the saves and the
 * Exit notice go by those notes. load sets the two keep flags from readWhole, so it has to run
 * before the saves: until then both flags are false and a save would write. A hold by another copy
 * is a separate flag, which takeNewsFile clears.
 */
#include "app/list_session.h"

#include "app/list_files.h"

namespace pw {

namespace {

// One problem of the start, and what it means for the Exit.
std::string LoadNotice(const Status& s, bool readWhole, const char* file, const char* list) {
  if (s.ok()) return {};
  std::string text = s.message() + "\n";
  // A missing file that could not be created fails yet counts as read whole: its error is shown
  // without this warning, and Exit still tries to write it.
  if (!readWhole)
    text += std::string("Pellwick leaves ") + file + " as it is at Exit, so changes to the " +
            list + " are not saved.\n";
  return text;
}

std::string KeptNotice(const char* file, const char* list) {
  return std::string(file) + " was left as it was: it could not be read whole when Pellwick " +
         "started, so the changes to the " + list + " are not saved.\n";
}

}  // namespace

ListStart ListSession::load(NewsTable& newsTable) {
  ListStart start;
  TickerListLoad tickers = LoadTickerList(files_, WorkPath(workspace_, kTickerListFile));
  keepTickerFile_ = !tickers.readWhole;
  start.notice += LoadNotice(tickers.status, tickers.readWhole, kTickerListFile, "ticker list");
  start.tickers = std::move(tickers.tickers);

  ListStart news = loadNews(newsTable);
  start.notice += news.notice;
  start.newsLines = std::move(news.newsLines);
  return start;
}

ListStart ListSession::takeNewsFile(NewsTable& newsTable) {
  // Ends only the other copy's hold; loadNews sets keepNewsFile_ afresh, so a file not read whole
  // stays unwritten.
  newsHeldElsewhere_ = false;
  return loadNews(newsTable);
}

ListStart ListSession::loadNews(NewsTable& newsTable) {
  ListStart start;
  NewsListLoad news = LoadNewsList(files_, WorkPath(workspace_, kNewsListFile), newsTable);
  keepNewsFile_ = !news.readWhole;
  start.notice = LoadNotice(news.status, news.readWhole, kNewsListFile, "news list");
  start.newsLines = std::move(news.lines);
  return start;
}

Status ListSession::saveTickers(const std::vector<std::string>& tickers) {
  if (keepTickerFile_) return Status::Ok();
  return SaveTickerList(files_, WorkPath(workspace_, kTickerListFile), tickers);
}

Status ListSession::saveNews(const NewsTable& newsTable, int count) {
  if (keepNewsFile_ || newsHeldElsewhere_) return Status::Ok();
  return SaveNewsList(files_, WorkPath(workspace_, kNewsListFile), newsTable, count);
}

std::string ListSession::keptNotice() const {
  std::string kept;
  if (keepTickerFile_) kept += KeptNotice(kTickerListFile, "ticker list");
  if (keepNewsFile_) kept += KeptNotice(kNewsListFile, "news list");
  // When both reasons apply, only the failed read is told, so the file gets one paragraph.
  if (newsHeldElsewhere_ && !keepNewsFile_)
    kept += std::string(kNewsListFile) +
            " was left as it was: another copy of Pellwick is working on it.\n";
  return kept;
}

}  // namespace pw
