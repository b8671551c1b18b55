#include "portfolio/portfolio_selection.h"

#include <gtest/gtest.h>

#include "portfolio/portfolio_texts.h"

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

TEST(PortfolioSelection, FileQuestionFillsTheOneEmptyNameField) {
  EXPECT_EQ(FieldForChosenFile("", "K.txt"), ChosenFileField::kPortfolio);
  EXPECT_EQ(FieldForChosenFile("depot.dep", ""), ChosenFileField::kQuoteTable);
  EXPECT_EQ(FieldForChosenFile("", ""), std::nullopt);
  EXPECT_EQ(FieldForChosenFile("depot.dep", "K.txt"), std::nullopt);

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
  const LocalDateTime day{1998, 3, 5, 23, 59, 0};
  EXPECT_EQ(DefaultQuoteTableName(day), "K05031998.txt");
  EXPECT_EQ(BuyDateText(day), "05.03.1998");
}

}  // namespace
}  // namespace pw
