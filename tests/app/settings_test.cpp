#include "app/settings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "app/messages.h"
#include "app/ticker_order.h"

namespace pw {
namespace {

TEST(Settings, OptionsOverrideEnvironmentOverridesDefaults) {
  std::map<std::string, std::string> env = {{"PELLWICK_QUOTE_HOST", "env.example:81"},
                                            {"PELLWICK_HOMEPAGE", "http://home.example/"}};
  auto lookup = [&](const char* name) -> const char* {
    auto it = env.find(name);
    return it == env.end() ? nullptr : it->second.c_str();
  };
  SettingsParse p = ParseSettings(
      {"--quote-host", "opt.example", "--link-site=http://link/", "-style", "x"}, lookup);
  EXPECT_EQ(p.settings.quoteHost, "opt.example");
  EXPECT_EQ(p.settings.homepage, "http://home.example/");
  EXPECT_EQ(p.settings.linkSite, "http://link/");
  EXPECT_EQ(p.settings.chartHost, Settings().chartHost);
  EXPECT_EQ(p.remaining, (std::vector<std::string>{"-style", "x"}));
  EXPECT_FALSE(p.showHelp);
}

TEST(Settings, HelpAndMissingValue) {
  EXPECT_TRUE(ParseSettings({"--help"}, nullptr).showHelp);
  EXPECT_FALSE(ParseSettings({"--chart-host"}, nullptr).error.empty());
  std::string help = SettingsHelpText();
  for (const char* name :
       {"--quote-host", "--chart-host", "--homepage", "--link-site", "PELLWICK_LINK_SITE"})
    EXPECT_NE(help.find(name), std::string::npos) << name;
}

TEST(Settings, PageSizeLimitInMegabytes) {
  auto env = [](const char* name) -> const char* {
    return std::string(name) == "PELLWICK_MAX_PAGE_MB" ? "3" : nullptr;
  };
  EXPECT_EQ(Settings().maxPageBytes, 64u << 20);
  EXPECT_EQ(ParseSettings({}, env).settings.maxPageBytes, 3u << 20);
  EXPECT_EQ(ParseSettings({"--max-page-mb", "2"}, env).settings.maxPageBytes, 2u << 20);
  EXPECT_EQ(ParseSettings({"--max-page-mb=1000"}, nullptr).settings.maxPageBytes, 1000ull << 20);
  for (const char* bad : {"0", "-1", "x", "2x", "", "99999999999999"}) {
    SettingsParse p = ParseSettings({std::string("--max-page-mb=") + bad}, nullptr);
    EXPECT_NE(p.error.find("--max-page-mb"), std::string::npos) << bad;
  }
  auto badEnv = [](const char* name) -> const char* {
    return std::string(name) == "PELLWICK_MAX_PAGE_MB" ? "lots" : nullptr;
  };
  EXPECT_NE(ParseSettings({}, badEnv).error.find("PELLWICK_MAX_PAGE_MB"), std::string::npos);
  const std::string help = SettingsHelpText();
  for (const char* text : {"--max-page-mb", "PELLWICK_MAX_PAGE_MB", "64"})
    EXPECT_NE(help.find(text), std::string::npos) << text;
}

TEST(ShellErrorText, TableAndUnknownCodes) {
  const std::pair<int, const char*> table[] = {
      {0, "System is overloaded in memory or resources."},
      {2, "File not found."},
      {3, "Path not found."},
      {11, ".EXE file is invalid (not a Win32.EXE or error in .EXE-Image)."},
      {26, "Acces violation."},
      {27, "Filenamen link is not complete or invalid."},
      {28, "Cannot terminate the complete DDE transaktion, cause of timeout."},
      {29, "DDE transaction failed."},
      {30,
       "Cannot terminate the complete DDE transaction, cause other DDE transactions were "
       "processed."},
      {31,
       "File has no linked program to process this action. Create a link in "
       "Explorer-Desktop-Options."},
      {5, "Unknown errorcode returned."},
      {8, "Unknown errorcode returned."},
      {32, "Unknown errorcode returned."},
  };
  for (const auto& [code, text] : table) EXPECT_STREQ(ShellErrorText(code), text) << code;
}

TEST(TickerOrder, IgnoresCaseAndKeepsBytesUnsigned) {
  EXPECT_TRUE(TickerLess("IBM ", "MSFT"));
  EXPECT_TRUE(TickerLess("ibm", "MSFT"));
  EXPECT_FALSE(TickerLess("MSFT", "msft"));
  EXPECT_FALSE(TickerLess("msft", "MSFT"));
  EXPECT_TRUE(TickerLess("IBM", "IBM "));
  // Bytes that are no letters still sort after every ASCII one.
  EXPECT_TRUE(TickerLess("Z", "\x80"));
}

TEST(TickerOrder, WindowsLettersFoldAndSitBesideTheirBaseLetters) {
  // In list order: an accented letter counts as its base letter first, and
  // only where that leaves a tie, after it.
  const std::vector<std::string> sorted = {"ab",
                                           "\xC4"
                                           "b",  // Äb
                                           "ac",
                                           "eclair",
                                           "\xC9"
                                           "CLAIR",
                                           "\xE9"
                                           "clair2",
                                           "Etude",
                                           "\xE9"
                                           "tude",
                                           "\xF1"
                                           "u",  // ñu
                                           "NZ",
                                           "\x8A"
                                           "afe",  // Šafe
                                           "stra\xDF"
                                           "e",  // straße
                                           "sz",
                                           "zz",
                                           "\x80"};
  std::vector<std::string> names(sorted.rbegin(), sorted.rend());
  std::stable_sort(names.begin(), names.end(), TickerLess);
  EXPECT_EQ(names, sorted);
  // Upper and lower case of a Windows letter are one key.
  EXPECT_FALSE(TickerLess("\xC9T\xC9", "\xE9t\xE9"));
  EXPECT_FALSE(TickerLess("\xE9t\xE9", "\xC9T\xC9"));
}

}  // namespace
}  // namespace pw
