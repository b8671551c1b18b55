#include "app/workspace.h"

#include <vector>

#include "app/list_files.h"
#include "platform/cp1252_text.h"
#include "platform/leftover_temporaries.h"
#include "platform/process.h"

namespace pw {

namespace {

std::string Join(const std::string& dir, const std::string& name) {
  // A root directory already ends in the separator: "/" and "news" give "/news", not "//news".
  if (!dir.empty() && dir.back() == kPathSeparator) return dir + name;
  return dir + kPathSeparator + name;
}

// A file an article's page needs, as its folder names it: "<k>.<ext>".
bool IsArticleFileName(std::string_view name) {
  const std::size_t dot = name.find('.');
  if (dot == 0 || dot == std::string_view::npos || dot + 1 == name.size()) return false;
  for (std::size_t i = 0; i < name.size(); ++i) {
    const char c = name[i];
    const bool ok = i < dot ? c >= '0' && c <= '9' : i == dot || (c >= 'a' && c <= 'z');
    if (!ok) return false;
  }
  return true;
}

// The temporaries in the folders (news<n>_files/) of the articles whose
// store was cut short: the store holds a marker beside the folder while it
// writes there, so a marker left behind names the one folder to look in,
// and a start need not list every article's folder. A link in a folder's
// place is not followed.
void RemoveArticleFileLeftovers(FileSystem& files, const std::string& newsDir,
                                const std::vector<std::string>& leftTargets) {
  for (const std::string& name : leftTargets) {
    if (!name.ends_with(kArticleFolderSuffix) ||
        files.entryKindOf(newsDir + name) != FileKind::kDirectory)
      continue;
    RemoveLeftoverTemporaries(files, newsDir + name, IsArticleFileName);
  }
}

}  // namespace

bool IsBareFileName(std::string_view name) {
  if (name.empty() || name == "." || name == "..") return false;
  return name.find('/') == std::string_view::npos && name.find('\0') == std::string_view::npos;
}

std::string DataFilePath(std::string_view folder, std::string_view name, std::string_view suffix) {
  if (!IsBareFileName(name)) return std::string();
  std::string path(folder);
  path.append(name).append(suffix);
  return path;
}

std::string TickerFileName(std::string_view ticker) {
  return Cp1252ToUtf8(ticker);
}

std::string TickerFilePath(std::string_view folder, std::string_view ticker,
                           std::string_view suffix) {
  if (!IsBareFileName(ticker)) return std::string();
  return DataFilePath(folder, TickerFileName(ticker), suffix);
}

std::string FolderOf(const std::string& path) {
  const std::size_t slash = path.rfind(kPathSeparator);
  if (slash == std::string::npos) return std::string();
  return slash == 0 ? std::string(1, kPathSeparator) : path.substr(0, slash);
}

Status EnterWorkDir(FileSystem& files, const Settings& settings) {
  if (settings.workDir.empty()) return Status::Ok();
  if (settings.homeWorkDir) {
    // Must come before the directory change, which needs the folder to exist.
    if (Status s = files.createDirectory(settings.workDir); !s.ok()) return s;
  }
  if (Status s = ChangeDirectory(settings.workDir); !s.ok())
    return Status::Error("Cannot use the working folder " + s.message());
  return Status::Ok();
}

Workspace MakeWorkspace(const std::string& currentDir) {
  Workspace w;
  w.workDir = currentDir;
  w.tickerDir = Join(currentDir, "ticker") + kPathSeparator;
  w.newsDir = Join(currentDir, "news") + kPathSeparator;
  w.chartDir = Join(currentDir, "charts") + kPathSeparator;
  w.historyDir = Join(currentDir, "history") + kPathSeparator;
  return w;
}

Status CreateWorkspaceDirs(FileSystem& files, const Workspace& workspace) {
  Status ticker = files.createDirectory(workspace.tickerDir);
  // Tried even when the ticker folder failed, so one failure does not cost the other folder.
  Status news = files.createDirectory(workspace.newsDir);
  return ticker.ok() ? news : ticker;
}

void RemoveWorkspaceLeftovers(FileSystem& files, const Workspace& workspace) {
  auto isPage = [](std::string_view target) {
    return target.size() > 5 && target.substr(target.size() - 5) == ".html";
  };
  // The quote pages, and every other answer and note stored beside them.
  RemoveLeftoverTemporaries(files, workspace.tickerDir, [](std::string_view target) {
    for (std::string_view suffix : kTickerFileSuffixes)
      if (target.size() > suffix.size() && target.ends_with(suffix)) return true;
    return false;
  });
  std::vector<std::string> leftInNews;
  RemoveLeftoverTemporaries(
      files, workspace.newsDir,
      [&](std::string_view target) {
        return isPage(target) || target.ends_with(kArticleFolderSuffix) ||
               target == kNewsIndexFile || target == kIndexShardTarget;
      },
      &leftInNews);
  RemoveArticleFileLeftovers(files, workspace.newsDir, leftInNews);
  // The chart pages and their images.
  RemoveLeftoverTemporaries(files, workspace.chartDir, [&](std::string_view target) {
    return isPage(target) || (target.size() > 4 && target.substr(target.size() - 4) == ".gif");
  });
  RemoveLeftoverTemporaries(files, workspace.historyDir, [](std::string_view target) {
    return target.size() > 4 && target.substr(target.size() - 4) == ".csv";
  });
  RemoveLeftoverTemporaries(files, workspace.workDir, [](std::string_view target) {
    return target == kTickerListFile || target == kNewsListFile || target == kSeenHeadlinesFile;
  });
  // Not left until a portfolio is next opened: the plaintext of a crash
  // must not wait on disk for a command nobody may use again.
  files.removeUnlessInUse(WorkPath(workspace, kPlainTempName));
}

std::string WorkPath(const Workspace& workspace, const std::string& fileName) {
  return Join(workspace.workDir, fileName);
}

}  // namespace pw
