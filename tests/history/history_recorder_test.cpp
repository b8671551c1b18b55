/*
 * Follows a stored quote page through the recorder into the ticker's history file. The fixture
 * writes a page to disk and reports it with pageStored; the recorder finds the quote row, dates it
 * by the fake clock and adds the record. What cannot be recorded is gathered in problems() and
 * does not stop the pages after it.
 */
#include "history/history_recorder.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "history/history_record.h"
#include "support/fake_services.h"
#include "support/real_files.h"
#include "support/temp_dir.h"

namespace pw {
namespace {

std::string Page(const std::string& quote, const std::string& change = "+1/4") {
  return "<table><tr><th>Symbol</th><th>More Info</th></tr>\n"
         "<tr><td>ABC</td><td>4:01PM</td><td><b>" +
         quote + "</b></td>\n<td>" + change +
         "</td><td>+2.04%</td><td>1,234,500</td>\n"
         "<td><a href=\"/q?s=ABC&d=c\">Chart</a></td></tr></table>\n";
}

class RecorderTest : public testing::Test {
 protected:
  // The page must be on disk before pageStored is called, because the recorder is given only its
  // path.
  void store(const std::string& ticker, const std::string& page) {
    const std::string path = dir_.file(ticker + ".html");
    test::WriteFile(path, page);
    recorder_.pageStored(ticker, path);
  }

  test::ScopedTempDir dir_;
  const std::string historyDir_ = dir_.file("history") + "/";
  test::FakeClock clock_;
  // Declared last because it is built from the folder and the clock above. The tests move the
  // clock after this point and the recorder follows it.
  QuoteHistoryRecorder recorder_{test::RealFiles(), historyDir_, clock_, kClassicSource};
};

TEST_F(RecorderTest, APageThatYieldsAQuoteRowBecomesARecordOfTheDay) {
  store("ABC", Page("12 1/2"));
  store("ABC", Page("12 1/2"));  // the same page again
  clock_.date = {1998, 6, 9, 10, 0, 0};
  store("ABC", Page("13"));
  store("ERR", "<html>Not Found</html>");  // no quote row: nothing
  EXPECT_TRUE(recorder_.problems().empty());
  // Four pages give two records: the repeated one brings no new quote, and the one without a quote
  // row counts neither as a record nor as a problem.
  EXPECT_EQ(recorder_.added(), 2);
  EXPECT_EQ(test::ReadFile(historyDir_ + "ABC.csv"),
            std::string(kHistoryHeader) +
                "\n1998-06-08,4:01PM,12.5,0.25,2.04,1234500,classic\n"
                "1998-06-09,4:01PM,13,0.25,2.04,1234500,classic\n");
  EXPECT_FALSE(test::PathExists(historyDir_ + "ERR.csv"));
}

TEST_F(RecorderTest, WhatCannotBeRecordedIsCollectedAndNothingIsWritten) {
  store("ABC", Page("N/A"));
  // A year of five digits does not fit the date form, so even a good quote is refused.
  clock_.date = {10000, 1, 1, 0, 0, 0};
  store("XYZ", Page("12"));
  recorder_.pageStored("GONE", dir_.file("gone.html"));  // no page: nothing to say
  std::filesystem::create_directory(dir_.file("folder"));
  // A folder exists but cannot be read as a page, so it is reported, unlike the missing page
  // before it.
  recorder_.pageStored("DIR", dir_.file("folder"));
  const std::vector<std::string> problems = recorder_.problems();
  ASSERT_EQ(problems.size(), 3u);
  EXPECT_EQ(problems[0], "ABC: no record: the quote \"N/A\" is not a number");
  EXPECT_EQ(problems[1], "XYZ: the clock's date (year 10000) cannot be written as YYYY-MM-DD");
  // Position 0 means the text starts with the ticker; the rest of the message is left open.
  EXPECT_EQ(problems[2].rfind("DIR: ", 0), 0u) << problems[2];
  // The history folder itself is not created until there is a record to write.
  EXPECT_FALSE(test::PathExists(historyDir_));
  EXPECT_EQ(HistoryProblemsText({"ABC: why"}),
            "These quotes were not added to the price history (history/):\nABC: why");
}

}  // namespace
}  // namespace pw
