// A Newslist entry's article: read and deleted. The file name of a
// NewsTable record comes from n_list.txt, which anyone can edit, so it is
// trusted only where Workspace::article names one file inside NewsDir.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/file_system.h"

namespace pw {

// The bytes of the article at path (Workspace::article), when it holds at most
// limit of them. The status names the file: NotFound when nothing is
// there, an error for a file that cannot be read or is larger.
Status ReadArticle(FileSystem& files, const std::string& path, std::uint64_t limit,
                   std::string& bytes);

// Deletes the article file of a record. A name that is not a bare file
// name deletes nothing; a file that is gone or cannot be deleted is
// ignored on purpose: the entry goes all the same.
void DeleteArticleFile(FileSystem& files, const std::string& newsDir, std::string_view fileName);

}  // namespace pw
