/*
 * Checks how price records get into a ticker's CSV file and how they are read back. Most tests go
 * through a fixture that gives each one its own folder and a path for ABC.csv; they add or merge
 * records there and then compare the bytes on disk with the expected text, so order and number
 * form count as well as content. Other tests start from contents written by hand: an empty file,
 * an edited one, or a record cut short beside its note of the size. One test kills a forked writer
 * again and again and checks what a reader and the next opening make of the remains.
 */
#include "history/history_file.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <functional>
#include <filesystem>
#include <random>
#include <sstream>
#include <thread>

#include "support/faulty_file_system.h"
#include "support/real_files.h"
#include "support/temp_dir.h"

namespace pw {
namespace {

using test::ReadFile;
using test::WriteFile;

// Carries the line end, so an expected file is this string followed by whole record lines.
const std::string kHeader = std::string(kHistoryHeader) + "\n";

// Percent, volume and source are fixed here, so records made by this helper differ only in date,
// time, quote and change.
HistoryRecord Record(CalendarDate date, const std::string& time, const std::string& quote,
                     const std::string& change = "0.25") {
  return {date, time, quote, change, "2.04", "1234500", "classic"};
}

// Whether done() comes true within 10 s.
bool WaitFor(const std::function<bool()>& done) {
  // A steady clock is not moved by changes to the system time, so the limit stays 10 s.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  // The condition is asked before the deadline is looked at, so one that already holds succeeds at
  // once.
  while (!done()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

// The test framework builds a new fixture object for each test, so no test sees a file that
// another one wrote.
class HistoryFileTest : public testing::Test {
 protected:
  // Expects success, so it suits only calls that should work; tests of failures call
  // AddHistoryRecord themselves. A failed expectation is reported and the test goes on, with the
  // outcome as the call left it.
  AddOutcome add(const HistoryRecord& record) {
    AddOutcome outcome = AddOutcome::kUnchanged;
    status_ = AddHistoryRecord(test::RealFiles(), path_, record, outcome);
    EXPECT_TRUE(status_.ok()) << status_.message();
    return outcome;
  }

  // The records a reader sees, each whole; -1 when the file does not read.
  int ReadableRecords() {
    HistoryFile history;
    if (!history.open(test::RealFiles(), path_).ok()) return -1;
    std::string_view line;
    int records = 0;
    // The count goes up only after a line has parsed, so a bad record ends the count with -1
    // instead of being included.
    for (; history.lines().next(line); ++records) {
      HistoryRecord r;
      if (!ParseRecordLine(line, r).ok()) return -1;
    }
    // The loop ends when next() gives no further line, which alone does not tell a clean end from
    // a broken line; malformed() tells them apart.
    return history.lines().malformed() ? -1 : records;
  }

  // Must stay declared before path_, which is built from it: members are initialised in the order
  // of their declaration.
  test::ScopedTempDir dir_;
  const std::string path_ = dir_.file("ABC.csv");
  Status status_;
};

// The newest record decides whether a quote is new. Its time is compared as text and its numbers
// by value, and the date of the fetch plays no part.
TEST_F(HistoryFileTest, ARecordIsAddedOnlyWhenThePageShowedANewQuote) {
  EXPECT_EQ(add(Record({1998, 6, 8}, "4:01PM", "12.5")), AddOutcome::kAdded);
  EXPECT_EQ(ReadFile(path_), kHeader + "1998-06-08,4:01PM,12.5,0.25,2.04,1234500,classic\n");
  // The same page fetched again, the next day too: nothing new.
  EXPECT_EQ(add(Record({1998, 6, 8}, "4:01PM", "12.5")), AddOutcome::kUnchanged);
  // 12.50 equals the stored 12.5 and the later date does not count, so the record keeps its date
  // of 8 June.
  EXPECT_EQ(add(Record({1998, 6, 9}, "4:01PM", "12.50")), AddOutcome::kUnchanged);
  // A new time, a new quote or a new change is a new record.
  EXPECT_EQ(add(Record({1998, 6, 9}, "4:02PM", "12.5")), AddOutcome::kAdded);
  // This call and the next each differ from the record before them in one field, first the quote
  // (12.5 to 13), then the change (0.25 to 0.5), so each field is shown to be enough by itself.
  EXPECT_EQ(add(Record({1998, 6, 9}, "4:02PM", "13")), AddOutcome::kAdded);
  EXPECT_EQ(add(Record({1998, 6, 9}, "4:02PM", "13", "0.5")), AddOutcome::kAdded);
  EXPECT_EQ(ReadFile(path_), kHeader +
                                 "1998-06-08,4:01PM,12.5,0.25,2.04,1234500,classic\n"
                                 "1998-06-09,4:02PM,12.5,0.25,2.04,1234500,classic\n"
                                 "1998-06-09,4:02PM,13,0.25,2.04,1234500,classic\n"
                                 "1998-06-09,4:02PM,13,0.5,2.04,1234500,classic\n");
}

TEST_F(HistoryFileTest, ARecordDatedBeforeTheLastOneGoesToItsPlace) {
  add(Record({1998, 6, 8}, "4:01PM", "12"));
  add(Record({1998, 6, 10}, "4:01PM", "14"));
  // The clock was set back.
  EXPECT_EQ(add(Record({1998, 6, 9}, "4:01PM", "13")), AddOutcome::kAdded);
  // The last record is now 10 June at 14, and comparing with that one alone would add this record
  // again. It stays out because an equal one stands at its own date.
  EXPECT_EQ(add(Record({1998, 6, 8}, "4:01PM", "12")), AddOutcome::kUnchanged);
  EXPECT_EQ(ReadFile(path_), kHeader +
                                 "1998-06-08,4:01PM,12,0.25,2.04,1234500,classic\n"
                                 "1998-06-09,4:01PM,13,0.25,2.04,1234500,classic\n"
                                 "1998-06-10,4:01PM,14,0.25,2.04,1234500,classic\n");
}

// A file of no bytes is treated like one that does not exist yet, not refused for lacking its
// header.
TEST_F(HistoryFileTest, AnEmptyFileLeftByACrashTakesTheHeaderAndTheRecord) {
  WriteFile(path_, "");
  EXPECT_EQ(add(Record({1998, 6, 8}, "4:01PM", "12")), AddOutcome::kAdded);
  EXPECT_EQ(ReadFile(path_), kHeader + "1998-06-08,4:01PM,12,0.25,2.04,1234500,classic\n");
}

// Each case pairs the contents of a file with the part of the message that tells what is wrong.
// Adding and merging must both refuse it and leave every byte in place.
TEST_F(HistoryFileTest, AFileThatIsNotPellwicksIsNamedAndLeftAsItIs) {
  const std::string good = "1998-06-08,4:01PM,12,0.25,2.04,1234500,classic\n";
  // The cases cover a header in other letter case, a header or record ending in \r\n, a last line
  // without its end, a note or other separators in the last line, a foreign header, and a line of
  // 70000 characters.
  const std::pair<std::string, const char*> edited[] = {
      {"Date,Time,Quote,Change,Change_Percent,Volume,Source\n" + good, "its first line is not"},
      {"date,time,quote,change,change_percent,volume,source\r\n" + good, "its first line is not"},
      {kHeader + good + "1998-06-09,4:01PM,13,0.2", "its last line has no line end"},
      {kHeader + good + "1998-06-09,4:01PM,13,0.25,2.04,1234500,classic\r\n",
       "its last line is no record"},
      {kHeader + good + "# my note\n", "its last line is no record"},
      {kHeader + good + "1998-06-09;4:01PM;13;0.25;2.04;1234500;classic\n",
       "its last line is no record"},
      {"ticker,price\nABC,12\n", "its first line is not"},
      {kHeader + std::string(70000, 'x') + "\n", "far too long"},
  };
  for (const auto& [bytes, why] : edited) {
    // Cut to 80 characters because one case holds a line of 70000.
    SCOPED_TRACE(bytes.substr(0, 80));
    WriteFile(path_, bytes);
    AddOutcome outcome = AddOutcome::kAdded;
    const Status s =
        AddHistoryRecord(test::RealFiles(), path_, Record({1998, 6, 10}, "4:01PM", "14"), outcome);
    EXPECT_FALSE(s.ok());
    EXPECT_NE(s.message().find(path_ + ": not a price history as Pellwick writes it"),
              std::string::npos)
        << s.message();
    EXPECT_NE(s.message().find(why), std::string::npos) << s.message();
    EXPECT_NE(s.message().find("the file is left as it is"), std::string::npos);
    EXPECT_EQ(ReadFile(path_), bytes);
    // Starts at 1 so that the 0 expected below shows the merge setting the count even when it
    // fails.
    std::size_t added = 1;
    EXPECT_FALSE(
        MergeHistoryRecords(test::RealFiles(), path_, {Record({1998, 6, 1}, "4:01PM", "11")}, added)
            .ok());
    EXPECT_EQ(added, 0u);
    EXPECT_EQ(ReadFile(path_), bytes);
  }
}

// Adding is shown above to judge a file by its first and last lines. A merge must also find faults
// between them, since it puts records at places throughout the file.
TEST_F(HistoryFileTest, AMergeRefusesAFileEditedAnywhereNotOnlyAtItsEnd) {
  const std::string bytes = kHeader +
                            "1998-06-08,4:01PM,12,0.25,2.04,1234500,classic\n"
                            "1998-06-09,4:01PM,twelve,0.25,2.04,1234500,classic\n"
                            "1998-06-10,4:01PM,14,0.25,2.04,1234500,classic\n";
  WriteFile(path_, bytes);
  std::size_t added = 0;
  const Status s =
      MergeHistoryRecords(test::RealFiles(), path_, {Record({1998, 6, 1}, "4:01PM", "11")}, added);
  EXPECT_NE(s.message().find("line 3: the quote \"twelve\" is not a decimal"), std::string::npos)
      << s.message();
  // Both records parse by themselves; only their order is wrong, with 8 June below 9 June.
  WriteFile(path_, kHeader +
                       "1998-06-09,4:01PM,12,0.25,2.04,1234500,classic\n"
                       "1998-06-08,4:01PM,14,0.25,2.04,1234500,classic\n");
  const Status order =
      MergeHistoryRecords(test::RealFiles(), path_, {Record({1998, 6, 1}, "4:01PM", "11")}, added);
  EXPECT_NE(order.message().find("line 3 is dated before the line above it"), std::string::npos)
      << order.message();
  // After two refused merges the folder holds the history alone, with no temporary file left
  // beside it.
  EXPECT_TRUE(test::FilesIn(dir_.path()) == std::vector<std::string>{"ABC.csv"});
}

TEST_F(HistoryFileTest, AFullDiskAddsNothingAndSaysWhichFile) {
  test::FaultyFileSystem files;
  AddOutcome outcome = AddOutcome::kUnchanged;
  // Runs before a fault is set, so that there is a file whose contents the failures below could
  // harm.
  ASSERT_TRUE(AddHistoryRecord(files, path_, Record({1998, 6, 8}, "4:01PM", "12"), outcome).ok());
  const std::string before = ReadFile(path_);
  // From here a write to this path reports a full disk; the message must name the file and carry
  // the system's text for ENOSPC.
  files.fail(test::FaultyFileSystem::Op::kWrite, path_, ENOSPC);
  const Status s = AddHistoryRecord(files, path_, Record({1998, 6, 9}, "4:01PM", "13"), outcome);
  EXPECT_EQ(s.message(), "Cannot write " + path_ + ": No space left on device");
  EXPECT_EQ(ReadFile(path_), before);
  // A file that cannot be opened is a failure too, and must not be taken for a missing one that
  // may be started afresh.
  files.fail(test::FaultyFileSystem::Op::kOpen, path_, EACCES);
  EXPECT_FALSE(AddHistoryRecord(files, path_, Record({1998, 6, 9}, "4:01PM", "13"), outcome).ok());
  EXPECT_EQ(ReadFile(path_), before);
}

// A writer killed at any moment leaves whole records: every append is one
// write of a whole line.
TEST_F(HistoryFileTest, AWriterKilledAtAnyMomentNeverLeavesHalfARecord) {
  // The fixed seed repeats the same series of delays in each run, though the point the writer has
  // reached when killed still varies.
  std::mt19937 rng(1998);
  // The number of records left by the rounds so far. The rounds share one file, so each starts
  // from what the last kill left.
  int total = 0;
  // A long source makes every line span many bytes.
  const std::string source(2000, 's');
  for (int round = 0; round < 12; ++round) {
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      // The child never leaves this loop except by the kill or by _exit, which runs no destructors
      // or exit handlers. Otherwise it would go on as a second copy of the test, with the same
      // fixture to tear down.
      for (int i = 0;; ++i) {
        // The quote differs in each call, for example 2000005 for round 2 and i 5, so no record is
        // dropped as unchanged and the writer keeps appending.
        HistoryRecord r = Record({1998, 6, 8}, "4:01PM", std::to_string(round * 1000000 + i));
        r.source = source;
        AddOutcome outcome;
        if (!AddHistoryRecord(test::RealFiles(), path_, r, outcome).ok()) ::_exit(3);
      }
    }
    // A loaded machine may not run the writer for a while: the kill comes
    // at a random moment after its first new record, not after a fixed time.
    // Two more records seen: the first of them was written whole before the
    // second began, so the kill cannot take it back.
    EXPECT_TRUE(WaitFor([&] { return ReadableRecords() > total + 1; }))
        << "the writer added nothing";
    ::usleep(static_cast<useconds_t>(rng() % 20000));
    ::kill(child, SIGKILL);
    // The child must be waited for before the file is examined, so that no write of its own is
    // still under way.
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // A writer that met an error left with code 3 and was not ended by a signal, so its failure
    // shows here and is not mistaken for the kill.
    ASSERT_TRUE(WIFSIGNALED(status)) << "the writer failed: " << status;

    // A reader meanwhile sees whole records only; the next writer's
    // opening cuts back what the kill left of the last one.
    const int seen = ReadableRecords();
    std::unique_ptr<AppendableFile> next;
    ASSERT_TRUE(test::RealFiles().openForAppending(path_, next).ok());
    // Closes the file without appending, so any change to it comes from the opening alone.
    next.reset();
    EXPECT_FALSE(test::PathExists(path_ + ".tail"));
    const std::string bytes = ReadFile(path_);
    ASSERT_FALSE(bytes.empty());
    ASSERT_EQ(bytes.back(), '\n');
    std::istringstream lines(bytes);
    std::string line;
    // Takes the header off first, so that the loop below counts records only.
    std::getline(lines, line);
    ASSERT_EQ(line, kHistoryHeader);
    int records = 0;
    for (; std::getline(lines, line); ++records) {
      HistoryRecord r;
      ASSERT_TRUE(ParseRecordLine(line, r).ok()) << line.substr(0, 60);
      // The source is the last field, and a shortened one would still parse, so its full length of
      // 2000 is what shows the line to be whole.
      ASSERT_EQ(r.source.size(), source.size());
    }
    // seen was counted before the opening cut the file back and records after it. Equal counts
    // mean the cut took away nothing a reader had already been shown.
    EXPECT_EQ(records, seen);
    // Each round must add something, or the kill would have tested nothing.
    EXPECT_GT(records, total);
    total = records;
  }
}

// What a kill in the middle of an append leaves: the note of the size
// before it, and part of a record. A file cut by hand has no note and is
// refused (above).
TEST_F(HistoryFileTest, AnAppendCutShortByAKillIsCutBackAtTheNextOpening) {
  const std::string whole = kHeader + "1998-06-08,4:01PM,12,0.25,2.04,1234500,classic\n";
  WriteFile(path_, whole + "1998-06-09,4:01PM,13,0.2");
  // The note is the size in decimal and a line end. It equals the length of the whole part, so it
  // marks the byte where the unfinished record begins.
  WriteFile(path_ + ".tail", std::to_string(whole.size()) + "\n");
  // A reader stops at the noted size without changing the file: it sees the record of 8 June and
  // no error from the part after it.
  EXPECT_EQ(ReadableRecords(), 1);
  AddOutcome outcome = AddOutcome::kUnchanged;
  ASSERT_TRUE(
      AddHistoryRecord(test::RealFiles(), path_, Record({1998, 6, 10}, "4:01PM", "14"), outcome)
          .ok());
  EXPECT_EQ(outcome, AddOutcome::kAdded);
  // The piece of 9 June is gone and the new record follows 8 June directly; appending without the
  // cut would have joined the two into one bad line.
  EXPECT_EQ(ReadFile(path_), whole + "1998-06-10,4:01PM,14,0.25,2.04,1234500,classic\n");
  EXPECT_FALSE(test::PathExists(path_ + ".tail"));
}

// Records come in any order and may repeat stored ones or each other.
TEST_F(HistoryFileTest, AMergeKeepsDateOrderAndAddsNoRecordTwice) {
  add(Record({1998, 6, 3}, "4:01PM", "13"));
  add(Record({1998, 6, 5}, "4:01PM", "15"));
  std::size_t added = 0;
  ASSERT_TRUE(MergeHistoryRecords(
                  test::RealFiles(), path_,
                  {Record({1998, 6, 4}, "4:01PM", "14"),
                   Record({1998, 6, 3}, "4:01PM", "13"),  // there already
                   Record({1998, 6, 3}, "4:00PM", "12.9"), Record({1998, 6, 1}, "4:01PM", "11"),
                   Record({1998, 6, 1}, "4:01PM", "11"),  // twice in the merge
                   Record({1998, 6, 9}, "4:01PM", "19")},
                  added)
                  .ok());
  // Six are offered and two drop out, the stored 3 June at 13 and the second 1 June at 11, which
  // leaves 4.
  EXPECT_EQ(added, 4u);
  // Order is by date alone: on 3 June the stored 4:01PM stays ahead of the merged 4:00PM.
  EXPECT_EQ(ReadFile(path_), kHeader +
                                 "1998-06-01,4:01PM,11,0.25,2.04,1234500,classic\n"
                                 "1998-06-03,4:01PM,13,0.25,2.04,1234500,classic\n"
                                 "1998-06-03,4:00PM,12.9,0.25,2.04,1234500,classic\n"
                                 "1998-06-04,4:01PM,14,0.25,2.04,1234500,classic\n"
                                 "1998-06-05,4:01PM,15,0.25,2.04,1234500,classic\n"
                                 "1998-06-09,4:01PM,19,0.25,2.04,1234500,classic\n");
  // A merge with nothing new must leave the bytes as they were and set the count back from 4 to 0.
  const std::string before = ReadFile(path_);
  ASSERT_TRUE(
      MergeHistoryRecords(test::RealFiles(), path_, {Record({1998, 6, 4}, "4:01PM", "14")}, added)
          .ok());
  EXPECT_EQ(added, 0u);
  EXPECT_EQ(ReadFile(path_), before);
  EXPECT_EQ(test::FilesIn(dir_.path()), std::vector<std::string>{"ABC.csv"});
}

TEST_F(HistoryFileTest, TheLastRecordIsReadFromTheEndOfAFileOfAnySize) {
  std::string bytes = kHeader;
  // Each record has its own quote, so 4999 can come only from the last of them. The lines come to
  // about 244 KB.
  for (int i = 0; i < 5000; ++i)
    bytes += "1998-06-08,4:01PM," + std::to_string(i) + ",0.25,2.04,1234500,classic\n";
  WriteFile(path_, bytes);
  std::unique_ptr<ReadableFile> file;
  ASSERT_TRUE(test::RealFiles().openForReading(path_, file).ok());
  std::optional<HistoryRecord> last;
  ASSERT_TRUE(LastHistoryRecord(*file, bytes.size(), last).ok());
  ASSERT_TRUE(last);
  EXPECT_EQ(last->quote, "4999");
  // With only a header there is no last record, and the one still held from the call above must be
  // cleared, not left standing.
  WriteFile(path_, kHeader);
  ASSERT_TRUE(test::RealFiles().openForReading(path_, file).ok());
  ASSERT_TRUE(LastHistoryRecord(*file, kHeader.size(), last).ok());
  EXPECT_FALSE(last);
}

TEST(HistoryFilePath, TheTickerNamesOneFileInTheFolder) {
  EXPECT_EQ(HistoryFilePath("/w/history/", "IBM"), "/w/history/IBM.csv");
  // These tickers would give no name, a folder or a path outside the history, so the result is an
  // empty path that callers must check for.
  for (const char* bad : {"", ".", "..", "a/b", "../x"}) EXPECT_EQ(HistoryFilePath("/h/", bad), "");
  EXPECT_EQ(HistoryFileTicker("IBM.csv"), "IBM");
  EXPECT_FALSE(HistoryFileTicker(".csv"));
  EXPECT_FALSE(HistoryFileTicker("IBM.csv.tmp1234abcd"));
  // Named as the ticker's other files are: its Windows-1252 text in UTF-8.
  EXPECT_EQ(HistoryFilePath("/h/", "M\xFCller"), "/h/M\xC3\xBCller.csv");
  // The way back turns the two bytes C3 BC into the single byte FC, so path and ticker convert
  // into each other without loss.
  EXPECT_EQ(HistoryFileTicker("M\xC3\xBCller.csv"), "M\xFCller");
  EXPECT_FALSE(HistoryFileTicker("\xFF.csv"));  // no UTF-8: not one of ours
}

}  // namespace
}  // namespace pw
