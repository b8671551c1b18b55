// The hold on the working folder's Newslist: the window keeps it for as
// long as it runs (it writes n_list.txt at Exit), "pellwick news get"
// while it adds to the list, so that neither writes over what the other
// added. A held file (file_system.h), which ends with the process that
// holds it however it ends.
#pragma once

#include <memory>
#include <string>

#include "app/workspace.h"
#include "platform/file_system.h"

namespace pw {

inline constexpr char kNewsListLockFile[] = "n_list.lock";

// hold as FileSystem::hold takes it, for the lock file of workspace.
HeldFile::Hold HoldNewsList(FileSystem& files, const Workspace& workspace,
                            std::unique_ptr<HeldFile>& hold, Status& error);

// True when another copy of the program holds the list now. A look that
// takes the hold for a moment; false also when it cannot be taken for
// another reason (a read-only folder).
bool NewsListHeldElsewhere(FileSystem& files, const Workspace& workspace);

}  // namespace pw
