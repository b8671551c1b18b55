// What the portfolio dialogs leave of a password in the process's memory
// once they are closed.
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "portfolio/gui/manager_dialog.h"
#include "portfolio/gui/repeat_password_dialog.h"
#include "portfolio/gui/selection_dialog.h"
#include "portfolio/portfolio_texts.h"
#include "portfolio_gui_support.h"
#include "support/gui/main_window_fixture.h"
#include "support/memory_scan.h"

namespace pw {
namespace {

// Key by key, as the keyboard types: each key event carries one character,
// unmasked from the password's masked bytes, so that the test itself keeps
// no copy of it.
void TypeInto(QLineEdit* field, const std::string& masked) {
  field->setFocus();
  for (char c : masked) {
    const QString key(
        QChar(static_cast<char16_t>(static_cast<unsigned char>(c) ^ test::kSecretMask)));
    QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, key);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, key);
    QApplication::sendEvent(field, &press);
    QApplication::sendEvent(field, &release);
  }
}

std::string Where(const std::vector<test::MemoryHit>& hits) {
  std::string where;
  for (const test::MemoryHit& hit : hits) {
    char address[32];
    std::snprintf(address, sizeof address, "%#zx ", static_cast<std::size_t>(hit.address));
    where += address + hit.region + "\n";
  }
  return where;
}

class PasswordMemoryTest : public ::testing::Test {
 protected:
  PasswordMemoryTest() {
    h_.settings.allCommands = true;
    h_.start();
  }

  // Portfolio on depot.dep with the password typed (and typed again for a
  // new portfolio); inManager closes the manager when it opens.
  void runPortfolio(const std::string& maskedPassword,
                    const std::function<void(CDepRun&)>& inManager) {
    test::ModalWatch watch([&](QDialog* d) {
      if (auto* select = qobject_cast<CDepSel*>(d)) {
        select->field(CDepSel::kIdPortfolioName)->setText(QStringLiteral("depot.dep"));
        TypeInto(select->field(CDepSel::kIdPassword), maskedPassword);
        select->button(CDepSel::kIdOk)->click();
      } else if (auto* again = qobject_cast<RepeatPasswordDialog*>(d)) {
        TypeInto(again->field(), maskedPassword);
        again->button(RepeatPasswordDialog::kIdOk)->click();
      } else if (auto* manager = qobject_cast<CDepRun*>(d)) {
        inManager(*manager);
      } else {
        d->reject();
      }
    });
    h_.window().button(kIdPortfolio)->click();
    QApplication::processEvents();
  }

  test::MainWindowHarness h_;
};

// Neither our 8-bit key nor the text the fields held. Qt keeps more than
// this finds whole, and no code of ours can reach it: the shorter buffers
// a field outgrew while the password was typed (its first characters),
// the field's undo steps and the key events, one character each.
TEST_F(PasswordMemoryTest, NoCopyOfARightOrAWrongPasswordOutlivesTheDialogs) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the sanitizer's shadow memory is too large to read";
#endif
  // Long enough to live on the heap; Windows-1252 letters beyond ASCII.
  const std::string right = test::MaskSecret("Vq3#Lm8!Tz-and-a-good-deal-longer-\xFC\xDF");
  const std::string wrong = test::MaskSecret("Kx7$Rw2@Jp");  // within a string's own room
  bool saved = false, opened = false;
  runPortfolio(right, [&](CDepRun& m) {  // a new portfolio: typed twice
    m.button(CDepRun::kIdOk)->click();
    saved = !m.isVisible();
  });
  ASSERT_TRUE(saved);
  runPortfolio(wrong, [&](CDepRun& m) {
    opened = true;
    m.reject();
  });
  EXPECT_FALSE(opened);
  EXPECT_EQ(h_.fakes.messages.shown.back().text, CannotDecryptText("depot.dep"));
  runPortfolio(right, [&](CDepRun& m) {
    opened = true;
    m.button(CDepRun::kIdCancel)->click();
  });
  EXPECT_TRUE(opened);

  for (const std::string* password : {&right, &wrong}) {
    SCOPED_TRACE(password == &right ? "right" : "wrong");
    const std::vector<test::MemoryHit> bytes = test::FindInWritableMemory(*password);
    EXPECT_TRUE(bytes.empty()) << "8-bit copies at\n" << Where(bytes);
    const std::vector<test::MemoryHit> chars = test::FindInWritableMemory(*password, true);
    EXPECT_TRUE(chars.empty()) << "UTF-16 copies at\n" << Where(chars);
  }
}

}  // namespace
}  // namespace pw
