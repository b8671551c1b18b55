/*
 * Pins the exact text for each listed shell error code and the single fallback text for codes
 * outside that set, so a change of wording or spelling has to be made here as well.
 */
#include "app/messages.h"

#include <gtest/gtest.h>

#include <utility>

namespace pw {
namespace {

TEST(ShellErrorText, TableAndUnknownCodes) {
  // The first ten rows have a text of their own; 5, 8 and 32 share the fallback.
  const std::pair<int, const char*> table[] = {
      {0, "System is overloaded in memory or resources."},
      {2, "File not found."},
      {3, "Path not found."},
      {11, ".EXE file is invalid (not a Win32.EXE or error in .EXE-Image)."},
      {26, "Acces violation."},
      {27, "Filenamen link is not complete or invalid."},
      {28, "Cannot terminate the complete DDE transaktion, cause of timeout."},
      {29, "DDE transaction failed."},
      {30,
       "Cannot terminate the complete DDE transaction, cause other DDE transactions were "
       "processed."},
      {31,
       "File has no linked program to process this action. Create a link in "
       "Explorer-Desktop-Options."},
      {5, "Unknown errorcode returned."},
      {8, "Unknown errorcode returned."},
      {32, "Unknown errorcode returned."},
  };
  // EXPECT_STREQ compares characters, not pointers.
  for (const auto& [code, text] : table) EXPECT_STREQ(ShellErrorText(code), text) << code;
}

}  // namespace
}  // namespace pw
