// The WorkDir and the data folders below it.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "app/settings.h"
#include "platform/file_system.h"

namespace pw {

// The decrypted portfolio, in the WorkDir while a Portfolio Manager is
// open, held by that copy of the program.
inline constexpr char kPlainTempName[] = "usaic.tmp";
// The headlines that "pellwick headlines --new" printed, in the WorkDir:
// the program's own file, rewritten whole by every run that prints one.
inline constexpr char kSeenHeadlinesFile[] = "seen.txt";
// The search index in NewsDir, and what the temporaries of its build's
// parts are named for (never a file itself).
inline constexpr char kNewsIndexFile[] = "index.sqlite";
inline constexpr char kIndexShardTarget[] = "index.sqlite.shard";

// True when name can stand for one file inside a folder: not empty, not
// "." or "..", and holding neither '/' nor NUL.
bool IsBareFileName(std::string_view name);

// The one rule for the name of a file of the program's own in a data
// folder: folder (ending in the separator) + name + suffix; empty when
// name (an article's file name from n_list.txt, say) cannot stand for one
// file there, so that outside input never reaches another folder.
std::string DataFilePath(std::string_view folder, std::string_view name,
                         std::string_view suffix = {});

// The file name of a ticker's files (without a suffix): the ticker is
// Windows-1252 text, as the ticker list holds it, and a file name is
// UTF-8, the bytes the system keeps names in. ASCII stays byte for byte,
// and two tickers never name one file. REQUIRES: IsBareFileName(ticker).
std::string TickerFileName(std::string_view ticker);

// DataFilePath for a ticker's file: folder + TickerFileName(ticker) +
// suffix; empty when the ticker cannot name a file there.
std::string TickerFilePath(std::string_view folder, std::string_view ticker,
                           std::string_view suffix);

// The folder of a path: up to its last separator, the root for a file
// there; empty for a bare name.
std::string FolderOf(const std::string& path);

// A quote page, an article, a chart page.
inline constexpr std::string_view kPageSuffix = ".html";

// An article's folder of the files its page needs: "news3_files" for
// "news3.html". While a store writes there it holds a temporary of the
// folder's name beside it, which tells a start where a store was cut short.
inline constexpr std::string_view kArticleFolderSuffix = "_files";

// Which entry of the sources file stored a ticker's answers
// (app/ticker_files.h).
inline constexpr std::string_view kProvenanceSuffix = ".source";
// Every suffix of a ticker's own files in TickerDir: the quote page, the
// answers of the sources file's formats and the note, for Delete Ticker
// and the leftovers of cut-short rewrites.
inline constexpr std::array<std::string_view, 5> kTickerFileSuffixes = {
    kPageSuffix, ".csv", ".json", ".xml", kProvenanceSuffix};

struct Workspace {
  std::string workDir;    // the current directory at start, no trailing '/'
  std::string tickerDir;  // workDir + "/ticker/"
  std::string newsDir;    // workDir + "/news/"
  std::string chartDir;   // workDir + "/charts/"
  // workDir + "/history/": the price history, made at its first record.
  std::string historyDir;

  // TickerDir/<ticker>.html, the stored quote page of a ticker.
  std::string tickerPage(std::string_view ticker) const {
    return TickerFilePath(tickerDir, ticker, kPageSuffix);
  }
  // NewsDir/<fileName>, the article of a Newslist entry.
  std::string article(std::string_view fileName) const { return DataFilePath(newsDir, fileName); }
  // ChartDir/<ticker>.html, the chart page of a ticker.
  std::string chartPage(std::string_view ticker) const {
    return TickerFilePath(chartDir, ticker, kPageSuffix);
  }
};

// Makes settings.workDir the current directory, creating it first for
// settings.homeWorkDir (only the last folder of the path); nothing when no
// working folder is set. The status names the folder.
Status EnterWorkDir(FileSystem& files, const Settings& settings);

// Forms the folders from currentDir (the WorkDir).
Workspace MakeWorkspace(const std::string& currentDir);

// Creates TickerDir and NewsDir; existing ones are fine. The status names
// the first folder that could not be made, for the start-up notice.
Status CreateWorkspaceDirs(FileSystem& files, const Workspace& workspace);

// Removes what rewrites cut short left behind: the temporaries of pages in
// TickerDir (and of the answers and notes beside them), of the articles
// in NewsDir and of the files in their folders (news<n>_files/), of
// pages and images in ChartDir, of the price histories in HistoryDir and
// of the two list files and kSeenHeadlinesFile in the WorkDir; and the
// decrypted portfolio of a copy that ended with its Portfolio Manager
// open. What a running copy still holds stays, and so does every other
// file in the WorkDir, the user's own.
void RemoveWorkspaceLeftovers(FileSystem& files, const Workspace& workspace);

// workDir joined with a file name.
std::string WorkPath(const Workspace& workspace, const std::string& fileName);

}  // namespace pw
