// The About box names the version that pellwick --version prints: the
// project's, from the top CMakeLists.txt.
#include <gtest/gtest.h>

#include <QLabel>

#include "app/gui/message_dialog.h"

namespace pw {
namespace {

TEST(AboutBoxTest, ShowsTheProjectsVersion) {
  CProgDlg about;
  const auto* text = about.findChild<QLabel*>(QStringLiteral("aboutText"));
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text->text().section(QLatin1Char('\n'), 0, 0).toStdString(),
            std::string("Pellwick Version ") + PW_PROJECT_VERSION);
}

}  // namespace
}  // namespace pw
