/*
 * Checks the decisions made before a portfolio is opened: whether the three texts are complete,
 * whether a path counts as a new portfolio, which empty field a picked file fills, and which names
 * a date gives. Mostly these are tables of cases run through one free function. The new-portfolio
 * test alone touches the disk, in a scratch directory seen through PosixFileSystem.
 */
#include "portfolio/portfolio_selection.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/posix_file_system.h"
#include "portfolio/portfolio_texts.h"
#include "support/temp_dir.h"

namespace pw {
namespace {

TEST(PortfolioSelection, OkNeedsAllThreeTexts) {
  struct Case {
    PortfolioSelection selection;
    bool ok;
  } cases[] = {
      {{"depot.dep", "pw", "K08061998.txt"}, true},
      {{"", "pw", "K08061998.txt"}, false},
      {{"depot.dep", "", "K08061998.txt"}, false},
      {{"depot.dep", "pw", ""}, false},
  };
  for (const Case& c : cases) {
    Status s = CheckSelection(c.selection);
    EXPECT_EQ(s.ok(), c.ok);
    if (!c.ok) {
      EXPECT_EQ(s.message(), kSelectionInputError);
    }
  }
}

// New: the opening makes a portfolio there whose key the password becomes.
TEST(PortfolioSelection, ANewPortfolioIsNothingALinkToNothingOrAnEmptyFile) {
  test::ScopedTempDir dir;
  test::WriteFile(dir.file("empty.dep"), "");
  test::WriteFile(dir.file("saved.dep"), "x");
  // Both links are relative and differ in their target alone: no file called nowhere is made here,
  // while saved.dep exists and holds one byte.
  ASSERT_EQ(::symlink("nowhere", dir.file("dangling.dep").c_str()), 0);
  ASSERT_EQ(::symlink("saved.dep", dir.file("link.dep").c_str()), 0);
  ASSERT_EQ(::mkdir(dir.file("folder").c_str(), 0755), 0);
  PosixFileSystem files;
  struct Case {
    const char* name;
    bool isNew;
  } cases[] = {
      {"missing.dep", true}, {"dangling.dep", true}, {"empty.dep", true},
      {"saved.dep", false},  {"link.dep", false},    {"folder", false},
  };
  for (const Case& c : cases) EXPECT_EQ(IsNewPortfolio(files, dir.file(c.name)), c.isNew) << c.name;
}

TEST(PortfolioSelection, FileQuestionFillsTheOneEmptyNameField) {
  EXPECT_EQ(FieldForChosenFile("", "K.txt"), ChosenFileField::kPortfolio);
  EXPECT_EQ(FieldForChosenFile("depot.dep", ""), ChosenFileField::kQuoteTable);
  // With both names empty the choice is ambiguous, and with both filled there is nothing to fill,
  // so neither case may overwrite a field.
  EXPECT_EQ(FieldForChosenFile("", ""), std::nullopt);
  EXPECT_EQ(FieldForChosenFile("depot.dep", "K.txt"), std::nullopt);

  // The folder comes without its closing slash except at the root, where the slash is the whole
  // folder; a bare name has an empty folder.
  struct Case {
    std::string path, folder, name;
  } cases[] = {
      {"/home/jo/depots/depot.dep", "/home/jo/depots", "depot.dep"},
      {"/depot.dep", "/", "depot.dep"},
      {"depot.dep", "", "depot.dep"},
  };
  for (const Case& c : cases) {
    ChosenFile f = SplitChosenFile(c.path);
    EXPECT_EQ(f.folder, c.folder) << c.path;
    EXPECT_EQ(f.name, c.name) << c.path;
  }
}

TEST(PortfolioSelection, DefaultNamesComeFromTheDate) {
  // The fields run year, month, day, so this is 5 March, written day first with leading zeros. One
  // minute before midnight must still give the same day.
  const LocalDateTime day{1998, 3, 5, 23, 59, 0};
  EXPECT_EQ(DefaultQuoteTableName(day), "K05031998.txt");
  EXPECT_EQ(BuyDateText(day), "05.03.1998");
}

}  // namespace
}  // namespace pw
