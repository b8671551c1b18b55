#include "app/gui/shell_failure.h"

#include <gtest/gtest.h>

namespace pw {
namespace {

TEST(ShellFailureText, CodeTextUnlessTheProgramSaidWhy) {
  const struct {
    ShellResult result;
    std::string text;
  } cases[] = {
      {{kShellFileNotFound}, "File not found."},
      {{kShellNoAssociation},
       "File has no linked program to process this action. Create a link in "
       "Explorer-Desktop-Options."},
      {{5}, "Unknown errorcode returned."},
      {{kShellProgramFailed, "lp: Error - No default destination."},
       "lp: Error - No default destination."},
      // The program writes UTF-8; the message boxes take Windows-1252.
      {{kShellProgramFailed,
        "lp: Drucker \xe2\x80\x9e"
        "B\xc3\xbcro\xe2\x80\x9c fehlt \xe2\x82\xac \xe4\xb8\xad"},
       "lp: Drucker \x84"
       "B\xfcro\x93 fehlt \x80 ?"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(ShellFailureText(c.result), c.text);
  }
}

}  // namespace
}  // namespace pw
