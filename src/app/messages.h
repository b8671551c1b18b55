// Texts shared by several commands.
#pragma once

#include <string>

namespace pw {

// Asked before anything is deleted.
inline constexpr char kReallyDeleteText[] = "Do you really want to delete ?";
// Select All and Get News ... on an empty Headlines list.
inline constexpr char kNoHeadlineEntriesText[] = "No entries found in headlines list!";

// The text for a failed shell request's result code (32 or less).
const char* ShellErrorText(int code);

}  // namespace pw
