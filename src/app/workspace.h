// The WorkDir and the data folders below it.
#pragma once

#include <string>

#include "app/settings.h"
#include "platform/file_system.h"

namespace pw {

// The decrypted portfolio, in the WorkDir while a Portfolio Manager is
// open, held by that copy of the program.
inline constexpr char kPlainTempName[] = "usaic.tmp";
// The headlines that "pellwick headlines --new" printed, in the WorkDir:
// the program's own file, rewritten whole by every run that prints one.
inline constexpr char kSeenHeadlinesFile[] = "seen.txt";

struct Workspace {
  std::string workDir;    // the current directory at start, no trailing '/'
  std::string tickerDir;  // workDir + "/ticker/"
  std::string newsDir;    // workDir + "/news/"
  std::string chartDir;   // workDir + "/charts/"
  // workDir + "/history/": the price history, made at its first record.
  std::string historyDir;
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
// TickerDir (and of the answers and notes beside them) and NewsDir, of
// pages and images in ChartDir, of the price histories in HistoryDir and
// of the two list files and kSeenHeadlinesFile in the WorkDir; and the
// decrypted portfolio of a copy that ended with its Portfolio Manager
// open. What a running copy still holds stays, and so does every other
// file in the WorkDir, the user's own.
void RemoveWorkspaceLeftovers(FileSystem& files, const Workspace& workspace);

// workDir joined with a file name.
std::string WorkPath(const Workspace& workspace, const std::string& fileName);

}  // namespace pw
