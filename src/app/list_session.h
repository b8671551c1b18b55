// ListSession: the two list files over one run of the window. At start it
// reads t_list.txt and n_list.txt (making missing ones) and tells what
// went wrong; at Exit it writes both back, except a file that could not
// be read whole at start, which it never writes over, since the list on
// screen lacks what could not be read. No Qt; the window shows the
// notices and asks the questions. One thread.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "app/records.h"
#include "app/workspace.h"
#include "platform/file_system.h"

namespace pw {

struct ListStart {
  std::vector<std::string> tickers;    // in file order
  std::vector<std::string> newsLines;  // Newslist lines; record k behind line k
  // What went wrong, one paragraph a file, each ending in a line break;
  // empty when both read.
  std::string notice;
};

class ListSession {
 public:
  // REQUIRES: files outlives the session.
  ListSession(FileSystem& files, Workspace workspace)
      : files_(files), workspace_(std::move(workspace)) {}

  // Reads both files; the NewsTable is filled from record 0.
  ListStart load(NewsTable& newsTable);

  // Writes t_list.txt (beside it, then renamed over it); ok without
  // writing when the file is kept. The status names the file and why.
  Status saveTickers(const std::vector<std::string>& tickers);
  // The same for n_list.txt with the first count records.
  Status saveNews(const NewsTable& newsTable, int count);
  // What the kept files mean for the lists, for a notice at Exit; empty
  // when none is kept.
  std::string keptNotice() const;
  // Another copy is working on n_list.txt: it is left as it is at Exit.
  void leaveNewsFile() { newsHeldElsewhere_ = true; }
  // The other copy is done: n_list.txt is read again as it left it (the
  // NewsTable filled from record 0) and is the window's from now on.
  // Tickers stay empty in the result.
  ListStart takeNewsFile(NewsTable& newsTable);

 private:
  ListStart loadNews(NewsTable& newsTable);

  FileSystem& files_;
  const Workspace workspace_;
  bool keepTickerFile_ = false;     // t_list.txt was not read whole: never written
  bool keepNewsFile_ = false;       // n_list.txt likewise
  bool newsHeldElsewhere_ = false;  // n_list.txt is another copy's: never written
};

}  // namespace pw
