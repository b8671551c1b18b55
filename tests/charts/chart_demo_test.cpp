// A real run against the demo service, reached as ./run reaches it: the
// chart host by name, through the proxy setting.
#include <gtest/gtest.h>

#include <filesystem>

#include "charts/chart_fetch.h"
#include "demo/chart_images.h"
#include "demo/demo_service.h"
#include "support/real_files.h"
#include "support/scoped_env.h"
#include "support/temp_dir.h"

namespace pw {
namespace {

// Reads a 16-bit little-endian number: bytes 0x2C 0x01 give 0x2C + 0x01 * 256 = 300. The casts
// matter where char is signed, since a byte of 0x80 or more would otherwise become negative and
// set the upper bits of the result.
int GifWord(const std::string& gif, std::size_t at) {
  return static_cast<unsigned char>(gif.at(at)) | static_cast<unsigned char>(gif.at(at + 1)) << 8;
}

TEST(ChartDemoTest, DemoChartPagesEndUpShowingTheirLocalImages) {
  demo::DemoService service;
  ASSERT_GT(service.start(0), 0);
  test::ScopedEnv proxy("http_proxy", "http://127.0.0.1:" + std::to_string(service.port()));
  // Lists only loopback names, so requests for chart.demo still go to the proxy.
  test::ScopedEnv direct("no_proxy", "127.0.0.1,localhost");

  test::ScopedTempDir dir;
  const std::string chartDir = dir.path() + "/charts/";
  ASSERT_TRUE(CreateChartDir(test::RealFiles(), chartDir).ok());
  std::shared_ptr<HttpSession> session = OpenHttpSession().session;
  for (const std::string ticker : {"GLMR", "ZED.F"}) {
    SCOPED_TRACE(ticker);
    ChartFetchResult r = FetchChart(*session, test::RealFiles(), "chart.demo", chartDir, ticker);
    ASSERT_TRUE(r.ok()) << r.message;
    EXPECT_EQ(r.bar.address, "http://chart.demo/charts/" + ticker + "Bar.gif");
    EXPECT_EQ(r.volume.address, "http://chart.demo/charts/" + ticker + "Vol.gif");
    const std::string page = test::ReadFile(r.pagePath);
    EXPECT_NE(page.find("<img src=" + ticker + "Bar.gif width="), std::string::npos) << page;
    EXPECT_NE(page.find("<img src=" + ticker + "Vol.gif width="), std::string::npos) << page;
    EXPECT_EQ(page.find("src=http"), std::string::npos) << page;
    struct {
      std::string path;
      int height;
    } images[] = {{r.bar.path, demo::kPriceChartHeight}, {r.volume.path, demo::kVolumeChartHeight}};
    for (const auto& image : images) {
      const std::string gif = test::ReadFile(image.path);
      // A GIF opens with a 6-byte signature and a 7-byte screen descriptor, which makes 13. The
      // descriptor holds the width at offset 6 and the height at offset 8, so the reads below stay
      // in range.
      ASSERT_GT(gif.size(), 13u) << image.path;
      EXPECT_EQ(gif.substr(0, 6), "GIF89a");
      EXPECT_EQ(GifWord(gif, 6), demo::kChartWidth);
      EXPECT_EQ(GifWord(gif, 8), image.height);
      EXPECT_EQ(gif.back(), ';');
    }
  }
  // Two tickers with a page and two images each make 6; a leftover temporary file would raise the
  // count.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(chartDir), {}), 6);
}

}  // namespace
}  // namespace pw
