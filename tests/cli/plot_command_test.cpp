// pellwick plot: the chart of a ticker's price history as SVG or PNG.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <regex>

#include "cli/cli_fixture.h"
#include "history/calendar_date.h"
#include "history/chart_data.h"

namespace pw {
namespace {

using test::CliWorkdir;
using test::ProgramEnd;
using test::ReadFile;

// The columns of a history file, in the order in which writeHistory fills them.
const std::string kHeader = "date,time,quote,change,change_percent,volume,source\n";

struct Point {
  double x, y;
};

// The points of the polyline with the given id.
std::vector<Point> Polyline(const std::string& svg, const std::string& id) {
  // [^>]* keeps the match inside one tag, so the points cannot come from a later element. The id
  // has to be the first attribute.
  const std::regex line("<polyline id=\"" + id + "\"[^>]* points=\"([^\"]*)\"");
  std::smatch m;
  // A missing line gives no points, which the callers notice by their checks on the size.
  if (!std::regex_search(svg, m, line)) return {};
  std::vector<Point> points;
  std::istringstream in(m[1].str());
  std::string pair;
  while (in >> pair) {
    const std::size_t comma = pair.find(',');
    // A pair such as 12.5,40 becomes x 12.5 and y 40.
    points.push_back({std::stod(pair.substr(0, comma)), std::stod(pair.substr(comma + 1))});
  }
  return points;
}

struct Row {
  CalendarDate date;
  std::string time;
  double quote;
};

// The tests write a history for ABC, run plot on it and read back the image. Each has a working
// folder of its own.
class PlotCommandTest : public ::testing::Test {
 protected:
  // Replaces the whole history of ABC. Only date, time and quote vary; the other columns are the
  // same in each row.
  void writeHistory(const std::vector<Row>& rows) {
    std::string text = kHeader;
    for (const Row& r : rows) {
      char quote[32];
      // %g keeps six significant digits, enough for the quotes used here, and writes whole numbers
      // without a decimal point.
      std::snprintf(quote, sizeof quote, "%g", r.quote);
      text += IsoDateText(r.date) + "," + r.time + "," + quote + ",0,0,1000,classic\n";
    }
    std::filesystem::create_directories(w_.dir.file("history"));
    w_.file("history/ABC.csv", text);
  }
  CliWorkdir w_;
  // Built from w_, so it must stay declared after it: members are initialised in the order of
  // their declaration.
  const std::string out_ = w_.dir.file("abc.svg");
};

// Each record is a point: x in proportion to its time, y to its quote.
TEST_F(PlotCommandTest, TheLinesPointsStandForTheRecords) {
  std::vector<Row> rows;
  long day = DayNumber({2024, 5, 1});
  for (int i = 0; i < 30; ++i) {
    // The quotes jump about in steps of an eighth, which doubles hold exactly: 40, 44.625, 49.25,
    // 43.875 and so on.
    rows.push_back({DateOfDay(day), i % 2 ? "4:01PM" : "10:30AM", 40 + (i * 37 % 80) / 8.0});
    day += i % 3 + 1;  // gaps of one to three days
  }
  writeHistory(rows);
  const ProgramEnd end = w_.run({"plot", "ABC", "--out", out_});
  ASSERT_EQ(end.exitCode, 0) << end.err;
  const std::string svg = ReadFile(out_);
  const std::vector<Point> points = Polyline(svg, "quote");
  // Must hold before the loop below indexes both vectors together.
  ASSERT_EQ(points.size(), rows.size());
  // Time counted in days, with the time of day added to the day number, so that uneven gaps and
  // the two hours used both have to show in x.
  auto t = [&](std::size_t i) {
    return static_cast<double>(DayNumber(rows[i].date)) + TimeOfDay(rows[i].time);
  };
  const std::size_t last = rows.size() - 1;
  // The scales come from the first and last points alone, which leaves those between as the real
  // test. The first and last quotes must differ, as 40 and 44.125 do here, or yScale would divide
  // by zero.
  const double xScale = (points[last].x - points[0].x) / (t(last) - t(0));
  const double yScale = (points[last].y - points[0].y) / (rows[last].quote - rows[0].quote);
  EXPECT_GT(xScale, 0);
  EXPECT_LT(yScale, 0);  // up is a higher quote
  for (std::size_t i = 0; i < rows.size(); ++i) {
    // The tolerance leaves room for coordinates rounded in the file.
    EXPECT_NEAR(points[i].x, points[0].x + (t(i) - t(0)) * xScale, 0.02) << i;
    EXPECT_NEAR(points[i].y, points[0].y + (rows[i].quote - rows[0].quote) * yScale, 0.02) << i;
  }
  // The last value is labelled at the end of the line.
  char lastText[32];
  // Written with the same format as in writeHistory, so the label is expected as 44.125.
  std::snprintf(lastText, sizeof lastText, "%g", rows[last].quote);
  EXPECT_NE(svg.find(std::string("font-weight=\"bold\">") + lastText + "</text>"),
            std::string::npos);
  // The axis spans the days from the first record's to the last record's.
  EXPECT_NE(svg.find(">ABC   2024-05-01 to " + IsoDateText(rows[last].date) + ", 30 records<"),
            std::string::npos);
  // One volume bar per day.
  const std::string volume = svg.substr(svg.find("<g id=\"volume\""));
  // Counts line ends up to the close of the group: one after the opening tag and one for each of
  // the 30 bars, as no two records share a day.
  EXPECT_EQ(
      std::count(volume.begin(), volume.begin() + static_cast<long>(volume.find("</g>")), '\n'),
      31);
}

TEST_F(PlotCommandTest, AHundredThousandRecordsDrawAsTheirExtremesPerColumn) {
  std::vector<Row> rows;
  // Eight records a day over 12500 days, with quotes from 100 to 599.5.
  for (int i = 0; i < 100000; ++i)
    rows.push_back({DateOfDay(DayNumber({1990, 1, 1}) + i / 8), "4:01PM", 100 + (i % 1000) * 0.5});
  // A single record far above the others and one far below: drawing every nth record would most
  // likely lose them.
  rows[54321].quote = 1000;  // one day's peak
  rows[65432].quote = 1;
  writeHistory(rows);
  const ProgramEnd end = w_.run({"plot", "ABC", "--out", out_, "--size", "640x400"});
  ASSERT_EQ(end.exitCode, 0) << end.err;
  const std::vector<Point> points = Polyline(ReadFile(out_), "quote");
  // The panel's width in pixels, 504 after the margins of 64 and 72. At four points a column the
  // line may have 2016 points at most, instead of 100000.
  const int columns = 640 - 64 - 72;
  EXPECT_LE(points.size(), static_cast<std::size_t>(4 * columns));
  EXPECT_GE(points.size(), static_cast<std::size_t>(columns));
  // y grows downwards, so the top is the smallest y. The starting values make the checks below
  // fail if there are no points.
  double top = 1e9, bottom = -1e9;
  for (const Point& p : points) {
    top = std::min(top, p.y);
    bottom = std::max(bottom, p.y);
    EXPECT_GE(p.x, 64);
    EXPECT_LE(p.x, 640 - 72);
  }
  // The peak and the trough are drawn: the line spans the whole panel.
  EXPECT_LT(top, 40);  // the top of the panel is at 28
  EXPECT_GT(bottom, 250);
}

TEST_F(PlotCommandTest, APngIsDrawnByTheWindowProgramWithoutADisplay) {
  writeHistory({{{2024, 5, 1}, "4:01PM", 10}, {{2024, 5, 2}, "4:01PM", 12}});
  const std::string png = w_.dir.file("abc.png");
  // Nothing but the ending of the file name asks for a PNG.
  const ProgramEnd end = w_.run({"plot", "ABC", "--out", png, "--size", "300x200"});
  ASSERT_EQ(end.exitCode, 0) << end.err;
  EXPECT_EQ(end.err, "");
  const std::string bytes = ReadFile(png);
  // be32 reads up to byte 23, so a shorter file must end the test here.
  ASSERT_GT(bytes.size(), 24u);
  EXPECT_EQ(bytes.substr(0, 8), "\x89PNG\r\n\x1a\n");
  // PNG stores its numbers with the highest byte first. The casts matter where char is signed: the
  // 200 of the height is a byte above 127 and would turn negative.
  auto be32 = [&](std::size_t at) {
    return (static_cast<unsigned char>(bytes[at]) << 24) |
           (static_cast<unsigned char>(bytes[at + 1]) << 16) |
           (static_cast<unsigned char>(bytes[at + 2]) << 8) |
           static_cast<unsigned char>(bytes[at + 3]);
  };
  // The width follows the 8 bytes of the signature and the length and type of the first chunk, 4
  // bytes each; the height comes right after it.
  EXPECT_EQ(be32(16), 300u);
  EXPECT_EQ(be32(20), 200u);
}

TEST_F(PlotCommandTest, BadArgumentsAreUsageErrorsAndFailuresKeepTheOldImage) {
  // With a valid history in place, the usage errors for ABC can only come from the arguments.
  writeHistory({{{2024, 5, 1}, "4:01PM", 10}});
  w_.file("abc.svg", "the old image");
  const std::pair<std::vector<std::string>, std::string> usage[] = {
      {{"plot", "ABC", "--out", out_, "--size", "0x0"},
       "bad size \"0x0\": --size takes WIDTHxHEIGHT in pixels, from 240x160 up to 4000x4000"},
      {{"plot", "ABC", "--out", out_, "--size", "100000x100000"},
       "bad size \"100000x100000\": --size takes WIDTHxHEIGHT in pixels, from 240x160 up to "
       "4000x4000"},
      {{"plot", "ABC", "--out", out_, "--size", "800"},
       "bad size \"800\": --size takes WIDTHxHEIGHT in pixels, from 240x160 up to 4000x4000"},
      {{"plot", "ABC", "--out", w_.dir.file("abc.gif")},
       "--out needs a file name ending in .svg or .png, not \"" + w_.dir.file("abc.gif") + "\""},
      {{"plot", "ABC"}, "plot needs --out FILE.svg or --out FILE.png"},
      {{"plot", "--out", out_}, "plot needs a ticker (pellwick plot --help)"},
      {{"plot", "a/b", "--out", out_},
       "\"a/b\" cannot be a ticker: it cannot name a file in history/"},
      {{"plot", "ABC", "--out", out_, "--from", "2024-05-02", "--to", "2024-05-01"},
       "--from 2024-05-02 is after --to 2024-05-01"},
  };
  // The whole error text is compared, so nothing else may be printed along with the message.
  for (const auto& [args, message] : usage) {
    const ProgramEnd end = w_.run(args);
    EXPECT_EQ(end.exitCode, 2) << message;
    EXPECT_EQ(end.err, "pellwick plot: " + message + "\n");
  }
  // From here on the arguments are well formed but the work cannot be done, which is status 1 and
  // not 2. The only record is of 2024-05-01, before the range.
  const ProgramEnd none = w_.run({"plot", "ABC", "--out", out_, "--from", "2024-06-01"});
  EXPECT_EQ(none.exitCode, 1);
  EXPECT_EQ(none.err, "pellwick plot: no records of ABC from 2024-06-01\n");
  const ProgramEnd missing = w_.run({"plot", "XYZ", "--out", out_});
  EXPECT_EQ(missing.exitCode, 1);
  EXPECT_NE(missing.err.find("no price history of XYZ yet"), std::string::npos);
  const ProgramEnd folder = w_.run({"plot", "ABC", "--out", w_.dir.file("no/such/x.svg")});
  EXPECT_EQ(folder.exitCode, 1);
  EXPECT_NE(folder.err.find(w_.dir.file("no/such/x.svg")), std::string::npos) << folder.err;
  // Checked after all the runs, so none of those given this file may have emptied or replaced it.
  EXPECT_EQ(ReadFile(out_), "the old image");
}

}  // namespace
}  // namespace pw
