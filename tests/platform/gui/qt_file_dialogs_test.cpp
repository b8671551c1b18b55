#include "platform/gui/qt_file_dialogs.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <optional>
#include <string>

#include "support/gui/main_window_fixture.h"
#include "support/temp_dir.h"

namespace pw {
namespace {

std::string CurrentDirectory() {
  char buffer[4096];
  return ::getcwd(buffer, sizeof buffer) ? std::string(buffer) : std::string();
}

TEST(QtFileDialogs, AChosenNameComesBackAsTheSystemsBytesAndTheProcessStaysWhereItWas) {
  test::ScopedTempDir dir;
  const std::string before = CurrentDirectory();
  ASSERT_EQ(::chdir(dir.path().c_str()), 0);
  // Folders and files named in Cyrillic, Greek and with Latin letters
  // outside ASCII: the system keeps their names in UTF-8.
  const std::string folder = dir.file("\xD0\x9F\xD0\xB0\xD0\xBF\xD0\xBA\xD0\xB0");  // Папка
  ASSERT_EQ(::mkdir(folder.c_str(), 0700), 0);
  QtFileDialogs dialogs;
  const std::string names[] = {"\xCE\xB1\xCE\xB2.dep", "M\xC3\xBCller.txt", "plain.dep"};
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    const std::string path = folder + "/" + name;
    test::WriteFile(path, "x");
    test::PickInNextFileDialog(path);
    EXPECT_EQ(dialogs.open(std::string()), std::optional<std::string>(path));
    // A new name, so that the dialog does not ask before replacing a file.
    const std::string newPath = folder + "/new " + name;
    test::PickInNextFileDialog(newPath);
    EXPECT_EQ(dialogs.saveAs("K08061998.txt"), std::optional<std::string>(newPath));
    // The caller enters the folder once it has taken the pick.
    EXPECT_EQ(CurrentDirectory(), dir.path());
  }
  ASSERT_EQ(::chdir(before.c_str()), 0);
}

}  // namespace
}  // namespace pw
