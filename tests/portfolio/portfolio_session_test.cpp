/*
 * Runs PortfolioSession through whole cycles of open, save and discard on files in a scratch
 * directory. While a session is open it holds a file named kPlainTempName in the work directory. A
 * successful save or a discard removes that file and ends the session; a failed save keeps both,
 * so that the user can try again. The tests therefore look at the status or notice, at the
 * portfolio's bytes and mode, and at whether the plaintext file is there.
 */
#include "portfolio/portfolio_session.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <random>

#include "portfolio/crypt_file.h"
#include "portfolio/entry_row.h"
#include "portfolio/portfolio_text.h"
#include "portfolio/portfolio_texts.h"
#include "portfolio/row_list.h"
#include "quote_fixture.h"
#include "support/faulty_file_system.h"
#include "support/file_size_limit.h"
#include "support/temp_dir.h"

namespace pw {
namespace {

using test::Quote;
using test::ReadFile;
using test::WriteFile;
using Rows = std::vector<std::string>;

const std::string kUnvalued = MakeEntryRow({"ABC", "01.02.1998", "100", "12,5"}).row;
// The holding of kUnvalued once a quote of 13.25 is applied: 13,25 / 12,5 = 1,06 gives +6,00, and
// 100 pieces at 13,25 give 1325,00.
const std::string kValued = "ABC       01.02.1998  100     12,500    13,250  +6,00     1325,00";

// The scratch directory serves both as the work directory and as the home of depot.dep, so the
// portfolio and the plaintext file normally lie side by side. Sessions made in one test share
// files_, and with it the faults set there.
class PortfolioSessionTest : public testing::Test {
 protected:
  // exists() follows links, so a link to nothing under this name counts as absent.
  bool plainExists() const { return std::filesystem::exists(dir_.file(kPlainTempName)); }
  // A portfolio with one holding, saved under password.
  void savePortfolio(const std::string& password) {
    PortfolioSession session(files_);
    PortfolioOpening o = session.open(dir_.path(), portfolio_, password, {});
    // A fatal assertion leaves only this helper; the calling test is marked as failed but runs on.
    ASSERT_TRUE(o.status.ok()) << o.status.message();
    AddEntryRow(o.rows, kUnvalued);
    ASSERT_TRUE(session.save("Name: Jo\r\n", o.rows).ok());
  }
  test::FaultyFileSystem files_;
  test::ScopedTempDir dir_;
  // Built from dir_, so it must stay declared after it: members are initialised in the order of
  // their declaration.
  const std::string portfolio_ = dir_.file("depot.dep");
};

TEST_F(PortfolioSessionTest, NewPortfolioIsSavedEncryptedAndOpensValued) {
  PortfolioSession session(files_);
  PortfolioOpening o = session.open(dir_.path(), portfolio_, "pw", {});
  ASSERT_TRUE(o.status.ok()) << o.status.message();
  EXPECT_EQ(o.notice, "New portfolio \"" + portfolio_ + "\" created");
  EXPECT_EQ(o.personalData, "Name:         " + portfolio_ + "\r\n");
  EXPECT_EQ(o.rows, Rows{TotalRow(0)});
  EXPECT_EQ(ReadFile(portfolio_), "");  // created empty at once
  struct stat st {};
  ASSERT_EQ(::stat(dir_.file(kPlainTempName).c_str(), &st), 0);
  // The mask drops the file type and keeps the permission, set-id and sticky bits, so exactly read
  // and write for the owner is demanded.
  EXPECT_EQ(st.st_mode & 07777, 0600u);

  AddEntryRow(o.rows, kUnvalued);
  // personalData already ends in CR LF, so the CR LF added here makes an empty line. Empty lines
  // vanish on writing, which is why the expected text below is built without it.
  ASSERT_TRUE(session.save(o.personalData + "\r\n  Street 1", o.rows).ok());
  EXPECT_FALSE(session.isOpen());
  EXPECT_FALSE(plainExists());

  const std::string plain = PortfolioPlaintext(o.personalData + "  Street 1", o.rows);
  const std::string stored = ReadFile(portfolio_);
  // Encrypting adds no padding, so the sizes are equal. It works on blocks of 8 bytes, and the
  // size % 8 bytes left over at the end are stored as they are.
  ASSERT_EQ(stored.size(), plain.size());
  EXPECT_EQ(stored.substr(0, 8).find("HEADER"), std::string::npos);
  EXPECT_EQ(stored.substr(plain.size() - plain.size() % 8),
            plain.substr(plain.size() - plain.size() % 8));

  // The same session is opened again after its save. The file holds the unvalued row worth
  // 1250,00; the quote given here values it while it is read, so the total becomes 1325.
  o = session.open(dir_.path(), portfolio_, "pw", {Quote("ABC", 13.25)});
  ASSERT_TRUE(o.status.ok()) << o.status.message();
  EXPECT_EQ(o.notice, "");
  EXPECT_EQ(o.personalData, "Name:         " + portfolio_ + "\r\n  Street 1\r\n");
  EXPECT_EQ(o.rows, (Rows{kValued, TotalRow(1325)}));
  session.discard();
  EXPECT_FALSE(plainExists());
}

TEST_F(PortfolioSessionTest, WrongPasswordAndCancelLeaveTheFileByteIdentical) {
  savePortfolio("right");
  const std::string before = ReadFile(portfolio_);
  PortfolioSession session(files_);
  // Decrypting with the wrong key gives a text whose first line lacks the header, and that is how
  // the password is found to be wrong.
  PortfolioOpening o = session.open(dir_.path(), portfolio_, "wrong", {});
  EXPECT_EQ(o.status.message(), "Cannot decrypt portfolio \"" + portfolio_ + "\"!");
  EXPECT_FALSE(session.isOpen());
  EXPECT_FALSE(plainExists());

  // A refused opening must leave the session fit for another attempt.
  o = session.open(dir_.path(), portfolio_, "right", {Quote("ABC", 13.25)});
  ASSERT_TRUE(o.status.ok());
  EXPECT_EQ(o.personalData, "Name: Jo\r\n");
  session.discard();
  EXPECT_EQ(ReadFile(portfolio_), before);
  EXPECT_FALSE(plainExists());
}

TEST_F(PortfolioSessionTest, OpenAndOkWithoutChangesWritesTheSamePlaintext) {
  savePortfolio("pw");
  const std::string before = ReadFile(portfolio_);
  PortfolioSession session(files_);
  PortfolioOpening o = session.open(dir_.path(), portfolio_, "pw", {});
  ASSERT_TRUE(o.status.ok());
  ASSERT_TRUE(session.save(o.personalData, o.rows).ok());
  // Equal bytes also show that encrypting adds nothing random: the same password and plaintext
  // give the same file.
  EXPECT_EQ(ReadFile(portfolio_), before);
}

TEST_F(PortfolioSessionTest, ALongPasswordOpensWhatItsFirst72BytesSaved) {
  // Bytes 73 to 80 must have no influence on the key, or a portfolio saved under the first 72
  // would not open with the longer password.
  const std::string longer(80, 'k');
  savePortfolio(longer.substr(0, 72));
  PortfolioSession session(files_);
  EXPECT_TRUE(session.open(dir_.path(), portfolio_, longer, {}).status.ok());
}

TEST_F(PortfolioSessionTest, BadPortfolioFilesGiveAClearMessageAndStayAsTheyWere) {
  savePortfolio("pw");
  const std::string good = ReadFile(portfolio_);
  // The fixed seed makes each run test the same bytes.
  std::mt19937 rng(5);
  std::string noise(4096, '\0'), huge(50u << 20, '\0');
  for (char& c : noise) c = static_cast<char>(rng());
  // One random byte in 64 keeps the 50 MB from being plain zeros at the cost of some 800,000 draws
  // instead of 52 million.
  for (std::size_t i = 0; i < huge.size(); i += 64) huge[i] = static_cast<char>(rng());
  // HEADER_START lies in the first two blocks of 8 bytes, so a file cut at its end still passes
  // the password check and opens with a notice, while noise fails it. An empty file has no header
  // either, but counts as new.
  struct Case {
    const char* what;
    std::string bytes;
    bool opens;
    bool warned;  // opens with the notice that the file ends early
  } cases[] = {
      {"random bytes", noise, false, false},
      {"50 MB", huge, false, false},
      {"cut short", good.substr(0, good.size() - 13), true, true},  // whole blocks still decrypt
      {"cut by a byte", good.substr(0, good.size() - 1), true, true},
      {"0 bytes: a new, empty portfolio", "", true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WriteFile(portfolio_, c.bytes);
    PortfolioSession session(files_);
    PortfolioOpening o = session.open(dir_.path(), portfolio_, "pw", {});
    EXPECT_EQ(o.status.ok(), c.opens) << o.status.message();
    if (!c.opens) {
      EXPECT_EQ(o.status.message(), CannotDecryptText(portfolio_));
    }
    if (c.warned) {
      EXPECT_NE(o.notice.find("\"" + portfolio_ + "\" ends early"), std::string::npos) << o.notice;
    } else {
      // The 0-byte file opens as a new portfolio too, yet without the "created" notice that a
      // missing file brings, since it was already there.
      EXPECT_EQ(o.notice, "");
    }
    EXPECT_FALSE(o.rows.empty() && c.opens);  // at least the total row
    session.discard();
    EXPECT_EQ(ReadFile(portfolio_), c.bytes);
    EXPECT_FALSE(plainExists());
  }
}

TEST_F(PortfolioSessionTest, ASecondCopyFindsThePortfolioManagerOpen) {
  PortfolioSession first(files_), second(files_);
  ASSERT_TRUE(first.open(dir_.path(), portfolio_, "pw", {}).status.ok());
  // The second session asks for a different portfolio but shares the work directory, so the clash
  // is over the plaintext file and not over the portfolio.
  PortfolioOpening o = second.open(dir_.path(), dir_.file("other.dep"), "pw", {});
  ASSERT_FALSE(o.status.ok());
  EXPECT_NE(o.status.message().find("Another copy of Pellwick"), std::string::npos);
  // A refused opening must not leave an empty new portfolio behind.
  EXPECT_FALSE(std::filesystem::exists(dir_.file("other.dep")));
  EXPECT_TRUE(plainExists());  // the first copy's file is left alone
  // Saving ends the first session and frees the plaintext name, which lets the second one open the
  // same portfolio.
  EXPECT_TRUE(first.save("", {TotalRow(0)}).ok());
  EXPECT_TRUE(second.open(dir_.path(), portfolio_, "pw", {}).status.ok());
}

TEST_F(PortfolioSessionTest, ALeftoverPlaintextIsRemovedAndALinkIsNeverFollowed) {
  WriteFile(dir_.file(kPlainTempName), "HEADER_START\r\r\nsecret left by a crash\r\r\n");
  PortfolioSession session(files_);
  ASSERT_TRUE(session.open(dir_.path(), portfolio_, "pw", {}).status.ok());
  // The file is there but empty: the leftover has given way to the one this session holds.
  EXPECT_EQ(ReadFile(dir_.file(kPlainTempName)), "");
  session.discard();

  const std::string elsewhere = dir_.file("elsewhere");
  WriteFile(elsewhere, "keep");
  // The link can be made only because discard() has removed the plaintext file; symlink() fails
  // when the name is taken.
  ASSERT_EQ(::symlink(elsewhere.c_str(), dir_.file(kPlainTempName).c_str()), 0);
  PortfolioOpening o = session.open(dir_.path(), dir_.file("new.dep"), "pw", {});
  EXPECT_FALSE(o.status.ok());
  EXPECT_NE(o.status.message().find("link"), std::string::npos) << o.status.message();
  EXPECT_EQ(ReadFile(elsewhere), "keep");
}

// The name is the open portfolio's plaintext; a portfolio of that name
// would be taken for a leftover and removed, or overwritten by its own text.
TEST_F(PortfolioSessionTest, APortfolioNamedLikeThePlaintextIsRefusedAndKept) {
  savePortfolio("pw");
  const std::string saved = ReadFile(portfolio_);
  const std::string other = dir_.file("sub");
  std::filesystem::create_directory(other);
  // The name alone decides, in whatever folder it stands: sub is not the work directory, yet the
  // file there is refused as well.
  for (const std::string& path : {dir_.file(kPlainTempName), other + "/" + kPlainTempName}) {
    SCOPED_TRACE(path);
    WriteFile(path, saved);
    PortfolioSession session(files_);
    PortfolioOpening o = session.open(dir_.path(), path, "pw", {});
    EXPECT_FALSE(o.status.ok());
    EXPECT_EQ(o.status.message(), PlainTempNameText(path));
    EXPECT_EQ(ReadFile(path), saved);
  }
  // Nor is a new portfolio made under that name.
  std::filesystem::remove(dir_.file(kPlainTempName));
  PortfolioSession session(files_);
  EXPECT_FALSE(session.open(dir_.path(), dir_.file(kPlainTempName), "pw", {}).status.ok());
  EXPECT_FALSE(plainExists());
}

// A link, or a link to a link, that leads to the WorkDir's plaintext is
// that file by another name: saving through it would leave the encrypted
// portfolio as usaic.tmp, which the next opening removes as a leftover.
TEST_F(PortfolioSessionTest, APortfolioThatLeadsToThePlaintextIsRefused) {
  const std::string plain = dir_.file(kPlainTempName);
  const std::string link = dir_.file("link.dep");
  struct Case {
    const char* what;
    std::string target;  // of link.dep
  } cases[] = {
      {"a link by bare name", kPlainTempName},
      {"a link by full path", plain},
      {"a link to a link", "chain.dep"},
  };
  // A relative target is resolved from the link's own folder, so the links lead to the work
  // directory's plaintext whatever the current directory is. That file does not exist yet, so the
  // refusal cannot depend on finding it.
  std::filesystem::create_symlink(kPlainTempName, dir_.file("chain.dep"));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove(link);
    std::filesystem::create_symlink(c.target, link);
    PortfolioSession session(files_);
    PortfolioOpening o = session.open(dir_.path(), link, "pw", {});
    EXPECT_EQ(o.status.message(), PlainTempLinkText(link, plain));
    EXPECT_FALSE(session.isOpen());
    EXPECT_FALSE(test::PathExists(plain));
    EXPECT_TRUE(std::filesystem::is_symlink(link));
  }

  // Made a link, or another name, while the manager is open: OK refuses to
  // write through it.
  for (const bool hard : {false, true}) {
    // A symbolic link can be followed to its target, but a hard link is the file itself under a
    // second name with no link to see. The save has to recognise both.
    SCOPED_TRACE(hard ? "a hard link" : "a link");
    PortfolioSession session(files_);
    PortfolioOpening o = session.open(dir_.path(), portfolio_, "pw", {});
    ASSERT_TRUE(o.status.ok()) << o.status.message();
    std::filesystem::remove(portfolio_);
    if (hard)
      std::filesystem::create_hard_link(plain, portfolio_);
    else
      std::filesystem::create_symlink(kPlainTempName, portfolio_);
    const Status saved = session.save("Name: Jo\r\n", o.rows);
    EXPECT_EQ(saved.message(), PlainTempLinkText(portfolio_, plain));
    EXPECT_TRUE(session.isOpen());
    EXPECT_EQ(ReadFile(plain), "");  // still the held plaintext, not a portfolio
    session.discard();
    EXPECT_FALSE(test::PathExists(plain));
    // What remains under this name would be taken for the portfolio in the next round, which has
    // to start with a new one.
    std::filesystem::remove(portfolio_);
  }
}

TEST_F(PortfolioSessionTest, ANewPortfolioIsOwnerOnlyAndASavedOneKeepsItsMode) {
  // umask() returns the mask it replaces. The mask belongs to the whole process, so the old one is
  // put back at the end of the test.
  const mode_t umask = ::umask(022);  // the usual one, which leaves files readable to all
  auto modeOf = [this] {              // in octal
    struct stat st {};
    if (::stat(portfolio_.c_str(), &st) != 0) return std::string("missing");
    char text[8];
    std::snprintf(text, sizeof text, "%o", st.st_mode & 07777);
    return std::string(text);
  };
  PortfolioSession session(files_);
  PortfolioOpening o = session.open(dir_.path(), portfolio_, "pw", {});
  ASSERT_TRUE(o.status.ok()) << o.status.message();
  // Under this umask a file asked for with the common mode 0666 comes out as 644, so 600 shows
  // that a narrower mode is set.
  EXPECT_EQ(modeOf(), "600");  // created at once
  ASSERT_TRUE(session.save(o.personalData, o.rows).ok());
  EXPECT_EQ(modeOf(), "600");

  // Shared with a group by its owner: saving keeps that.
  ASSERT_EQ(::chmod(portfolio_.c_str(), 0640), 0);
  o = session.open(dir_.path(), portfolio_, "pw", {});
  ASSERT_TRUE(session.save(o.personalData, o.rows).ok());
  EXPECT_EQ(modeOf(), "640");

  // Deleted while the manager is open: OK makes it anew, owner-only.
  o = session.open(dir_.path(), portfolio_, "pw", {});
  std::filesystem::remove(portfolio_);
  ASSERT_TRUE(session.save(o.personalData, o.rows).ok());
  EXPECT_EQ(modeOf(), "600");
  ::umask(umask);
}

TEST_F(PortfolioSessionTest, AFailedSaveKeepsTheOldFileAndTheSessionOpen) {
  savePortfolio("pw");
  const std::string before = ReadFile(portfolio_);
  PortfolioSession session(files_);
  PortfolioOpening o = session.open(dir_.path(), portfolio_, "pw", {});
  ASSERT_TRUE(o.status.ok());
  // These rows need far more than the 100 spare bytes allowed below, so the write is bound to run
  // into the limit.
  for (int i = 0; i < 200; ++i)
    AddEntryRow(o.rows, MakeEntryRow({"T" + std::to_string(i), "d", "1", "1"}).row);
  Status saved;
  {
    // The limit holds for this block alone and must be gone before the second save, which needs
    // the room.
    test::FileSizeLimit limit(before.size() + 100);  // a disk that fills up
    saved = session.save(o.personalData, o.rows);
  }
  ASSERT_FALSE(saved.ok());
  EXPECT_NE(saved.message().find(portfolio_), std::string::npos) << saved.message();
  EXPECT_TRUE(session.isOpen());
  // The old bytes must survive a write that breaks off, so the new content may not simply be
  // written over them in place.
  EXPECT_EQ(ReadFile(portfolio_), before);
  ASSERT_TRUE(session.save(o.personalData, o.rows).ok());  // room again: OK works
  EXPECT_NE(ReadFile(portfolio_), before);
}

TEST_F(PortfolioSessionTest, AFolderThatTakesNoFileGivesAClearMessage) {
  // Refused as a folder without write permission refuses, even for root.
  const std::string folder = dir_.file("locked");
  ASSERT_EQ(::mkdir(folder.c_str(), 0755), 0);
  // Each fault is tied to one path and belongs to one of the two openings below: first the
  // portfolio cannot be created, then the plaintext file. The count of two at the end shows that
  // both were really met.
  files_.fail(test::FaultyFileSystem::Op::kCreate, folder + "/new.dep", EACCES);
  files_.fail(test::FaultyFileSystem::Op::kCreate, folder + "/" + kPlainTempName, EACCES);
  PortfolioSession session(files_);
  PortfolioOpening o = session.open(dir_.path(), folder + "/new.dep", "pw", {});
  EXPECT_FALSE(o.status.ok());
  EXPECT_NE(o.status.message().find(folder + "/new.dep"), std::string::npos) << o.status.message();
  EXPECT_FALSE(plainExists());

  // The roles are swapped: depot.dep could be created but the plaintext file cannot, and again no
  // new portfolio may stay behind.
  o = session.open(folder, portfolio_, "pw", {});  // a WorkDir that takes no usaic.tmp
  EXPECT_FALSE(o.status.ok());
  EXPECT_NE(o.status.message().find(kPlainTempName), std::string::npos) << o.status.message();
  EXPECT_FALSE(std::filesystem::exists(portfolio_));
  EXPECT_EQ(files_.failures(), 2);
}

}  // namespace
}  // namespace pw
