/*
 * Takes the Newslist's lock file, or tests it by trying to take it.
 */
#include "app/news_list_lock.h"

namespace pw {

HeldFile::Hold HoldNewsList(FileSystem& files, const Workspace& workspace,
                            std::unique_ptr<HeldFile>& hold, Status& error) {
  return files.hold(WorkPath(workspace, kNewsListLockFile), hold, error);
}

bool NewsListHeldElsewhere(FileSystem& files, const Workspace& workspace) {
  std::unique_ptr<HeldFile> hold;
  Status error;
  // The local hold ends on return; error is dropped because only kBusy counts.
  return HoldNewsList(files, workspace, hold, error) == HeldFile::Hold::kBusy;
}

}  // namespace pw
