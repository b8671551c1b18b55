#include "app/settings.h"

#include <gtest/gtest.h>

#include <map>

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

TEST(Settings, AllCommandsSwitch) {
  auto envOf = [](const char* v) {
    return [v](const char* name) -> const char* {
      return std::string(name) == "PELLWICK_ALL_COMMANDS" ? v : nullptr;
    };
  };
  struct Case {
    std::vector<std::string> args;
    const char* env;
    bool on;
  } cases[] = {
      {{}, nullptr, false}, {{"--all-commands"}, nullptr, true}, {{}, "1", true}, {{}, "0", false},
      {{}, "", false},      {{"--all-commands"}, "0", true},
  };
  for (const Case& c : cases) {
    SettingsParse p = ParseSettings(c.args, envOf(c.env));
    EXPECT_EQ(p.settings.allCommands, c.on) << (c.env ? c.env : "-") << " " << c.args.size();
    EXPECT_TRUE(p.error.empty());
    EXPECT_TRUE(p.remaining.empty());
  }
  for (const char* bad : {"yes", "2", "true"})
    EXPECT_NE(ParseSettings({}, envOf(bad)).error.find("PELLWICK_ALL_COMMANDS"), std::string::npos)
        << bad;
  const std::string help = SettingsHelpText();
  for (const char* text : {"--all-commands", "PELLWICK_ALL_COMMANDS=1", "Portfolio"})
    EXPECT_NE(help.find(text), std::string::npos) << text;
}

}  // namespace
}  // namespace pw
