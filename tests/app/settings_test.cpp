#include "app/settings.h"

#include <gtest/gtest.h>

#include <map>

namespace pw {
namespace {

TEST(Settings, OptionsOverrideEnvironmentOverridesDefaults) {
  // Each source gets one setting to decide: the quote host is in both and the option wins, the
  // homepage comes from here, the link site from an option and the chart host from the default.
  std::map<std::string, std::string> env = {{"PELLWICK_QUOTE_HOST", "env.example:81"},
                                            {"PELLWICK_HOMEPAGE", "http://home.example/"}};
  // The pointer leads into the map's own string, so env must outlive the parse. Null means not
  // set, which differs from an empty value.
  auto lookup = [&](const char* name) -> const char* {
    auto it = env.find(name);
    return it == env.end() ? nullptr : it->second.c_str();
  };
  // Both spellings are covered, the value as the next argument and the value after "=". "-style"
  // is not an option of the parser, so it and its "x" stay behind in their order.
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
  // The option is the last argument, so there is no value to take.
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
  // The setting is in bytes while option and variable are in megabytes: 64 shifted left by 20 is
  // 67,108,864.
  EXPECT_EQ(Settings().maxPageBytes, 64u << 20);
  EXPECT_EQ(ParseSettings({}, env).settings.maxPageBytes, 3u << 20);
  EXPECT_EQ(ParseSettings({"--max-page-mb", "2"}, env).settings.maxPageBytes, 2u << 20);
  EXPECT_EQ(ParseSettings({"--max-page-mb=1000"}, nullptr).settings.maxPageBytes, 1000ull << 20);
  // Zero, a sign, letters, trailing letters and an empty value are refused. The last number would
  // fit 64 bits as megabytes, but not once multiplied by 1,048,576.
  for (const char* bad : {"0", "-1", "x", "2x", "", "99999999999999"}) {
    SettingsParse p = ParseSettings({std::string("--max-page-mb=") + bad}, nullptr);
    EXPECT_NE(p.error.find("--max-page-mb"), std::string::npos) << bad;
  }
  auto badEnv = [](const char* name) -> const char* {
    return std::string(name) == "PELLWICK_MAX_PAGE_MB" ? "lots" : nullptr;
  };
  // The error names the source of the bad value, here the variable and not the option.
  EXPECT_NE(ParseSettings({}, badEnv).error.find("PELLWICK_MAX_PAGE_MB"), std::string::npos);
  const std::string help = SettingsHelpText();
  for (const char* text : {"--max-page-mb", "PELLWICK_MAX_PAGE_MB", "64"})
    EXPECT_NE(help.find(text), std::string::npos) << text;
}

TEST(Settings, AllCommandsSwitch) {
  // The inner lambda copies v because it runs after the outer call has returned. A null v makes
  // the variable unset.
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
  // The switch can only turn the setting on: it wins over a "0" in the environment. An empty
  // variable counts as off and is no error.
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

TEST(Settings, ConnectionsFromOneToSixteen) {
  EXPECT_EQ(Settings().connections, 1);
  struct Case {
    std::string value;
    int connections;  // 0: refused
  } cases[] = {
      {"1", 1}, {"8", 8}, {"16", 16}, {"0", 0},  {"17", 0},  {"-1", 0},
      {"x", 0}, {"", 0},  {"4x", 0},  {"08", 8}, {"100", 0}, {"99999999999999999999", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    SettingsParse option = ParseSettings({"--connections=" + c.value}, nullptr);
    auto env = [&](const char* name) -> const char* {
      return std::string(name) == "PELLWICK_CONNECTIONS" ? c.value.c_str() : nullptr;
    };
    SettingsParse fromEnv = ParseSettings({}, env);
    if (c.connections > 0) {
      EXPECT_EQ(option.settings.connections, c.connections);
      EXPECT_EQ(fromEnv.settings.connections, c.connections);
      EXPECT_TRUE(option.error.empty());
    } else {
      EXPECT_EQ(option.error.rfind(
                    "--connections needs a whole number of connections from 1 to 16, not ", 0),
                0u)
          << option.error;
      // An empty variable counts as not set.
      if (!c.value.empty()) {
        EXPECT_EQ(fromEnv.error,
                  "PELLWICK_CONNECTIONS needs a whole number of connections from 1 "
                  "to 16, not \"" +
                      c.value + "\"");
      }
    }
  }
  EXPECT_NE(ParseSettings({"--connections"}, nullptr).error.find("1 to 16"), std::string::npos);
}

TEST(Settings, HostsMayNameHttpOrHttpsAndTheCertificateFileReachesTheSessions) {
  struct Case {
    std::string host;
    std::string kept;  // empty: refused
  } cases[] = {
      {"quotes.test", "quotes.test"},
      {"quotes.test:8080", "quotes.test:8080"},
      {"https://quotes.test", "https://quotes.test"},
      {"HTTPS://quotes.test:8443", "HTTPS://quotes.test:8443"},
      {"http://quotes.test", "http://quotes.test"},
      {"127.0.0.1:80", "127.0.0.1:80"},
      {"https://[::1]:8443", "https://[::1]:8443"},
      // As an address bar shows it.
      {"https://quotes.test/", "https://quotes.test"},
      {"ftp://quotes.test", ""},
      {"https://", ""},
      {"file:///etc", ""},
      {"", ""},
      {"quotes.test:80/q", ""},
      {"https://quotes.test/q", ""},
      {"user@quotes.test", ""},
      {"https://user:secret@quotes.test", ""},
      {"quotes.test\r\nX-Injected: 1", ""},
      {"quotes test", ""},
      {"quotes.test:", ""},
      {"quotes.test:0", ""},
      {"quotes.test:65536", ""},
      {"[::1", ""},
      {"/", ""},
  };
  const std::string needs = " needs host[:port], http://host[:port] or https://host[:port], not ";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.host);
    for (const char* option : {"--quote-host", "--chart-host"}) {
      SettingsParse p = ParseSettings({option, c.host}, nullptr);
      EXPECT_EQ(p.error.empty(), !c.kept.empty()) << p.error;
      if (!c.kept.empty()) {
        const Settings& s = p.settings;
        EXPECT_EQ(std::string(option) == "--quote-host" ? s.quoteHost : s.chartHost, c.kept);
      } else {
        EXPECT_EQ(p.error.rfind(std::string(option) + needs, 0), 0u) << p.error;
        // Named, but never with its raw control bytes.
        for (char ch : p.error) EXPECT_GE(static_cast<unsigned char>(ch), 0x20) << p.error;
      }
    }
  }
  EXPECT_EQ(ParseSettings({"--quote-host", ""}, nullptr).error,
            "--quote-host" + needs + "an empty value");
  EXPECT_EQ(ParseSettings({"--quote-host=q.test\r\nX: 1"}, nullptr).error,
            "--quote-host" + needs + "\"q.test\\r\\nX: 1\"");
  auto badEnv = [](const char* name) -> const char* {
    return std::string(name) == "PELLWICK_CHART_HOST" ? "user@charts.test" : nullptr;
  };
  EXPECT_EQ(ParseSettings({}, badEnv).error,
            "PELLWICK_CHART_HOST" + needs + "\"user@charts.test\"");
  EXPECT_EQ(ParseSettings({"--chart-host=https://charts.test"}, nullptr).settings.chartHost,
            "https://charts.test");

  auto env = [](const char* name) -> const char* {
    return std::string(name) == "PELLWICK_CA_FILE" ? "/etc/extra.pem" : nullptr;
  };
  SettingsParse p = ParseSettings({"--max-page-mb", "2"}, env);
  EXPECT_EQ(p.settings.caFile, "/etc/extra.pem");
  EXPECT_EQ(ParseSettings({"--ca-file", "mine.pem"}, env).settings.caFile, "mine.pem");
  const HttpOptions options = SessionOptions(p.settings);
  EXPECT_EQ(options.caFile, "/etc/extra.pem");
  EXPECT_EQ(options.maxBodyBytes, 2u << 20);
  EXPECT_EQ(options.userAgent, HttpOptions().userAgent);

  const std::string help = SettingsHelpText();
  for (const char* text : {"--connections", "PELLWICK_CONNECTIONS", "1 to 16", "--ca-file",
                           "PELLWICK_CA_FILE", "https://"})
    EXPECT_NE(help.find(text), std::string::npos) << text;
}

TEST(Settings, TheHomepageAndTheLinkSiteAreWebAddresses) {
  struct Case {
    std::string address;
    bool ok;
  } cases[] = {
      {"http://home.example/", true},
      {"https://home.example:8443/a/b?c=d&e#f", true},
      {"HTTP://HOME.EXAMPLE", true},
      {"http://127.0.0.1:8741/pellwick/", true},
      {"http://home.example?x", true},
      {"", false},
      {"home.example", false},
      {"file:///etc/passwd", false},
      {"javascript:alert(1)", false},
      {"--help", false},
      {"http://", false},
      {"http:///path", false},
      {"http://user@home.example/", false},
      {"http://home.example:99999/", false},
      {"http://home.example/a b", false},
      {"http://home.example/\r\n", false},
      {"http://home.example/\xe4", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.address);
    for (const char* option : {"--homepage", "--link-site"}) {
      SettingsParse p = ParseSettings({std::string(option) + "=" + c.address}, nullptr);
      EXPECT_EQ(p.error.empty(), c.ok) << p.error;
      if (c.ok) {
        EXPECT_EQ(std::string(option) == "--homepage" ? p.settings.homepage : p.settings.linkSite,
                  c.address);
      } else {
        EXPECT_EQ(p.error.rfind(std::string(option) + " needs an http:// or https:// address", 0),
                  0u)
            << p.error;
        for (char ch : p.error) EXPECT_GE(static_cast<unsigned char>(ch), 0x20) << p.error;
      }
    }
  }
  // The defaults are good addresses.
  const Settings defaults;
  EXPECT_TRUE(
      ParseSettings({"--homepage", defaults.homepage, "--link-site", defaults.linkSite}, nullptr)
          .error.empty());
}

TEST(Settings, WorkingFolderFromOptionEnvironmentOrHome) {
  // HOME alone does not choose a folder; it is read for --home-workdir, which appends "/Pellwick"
  // to it.
  std::map<std::string, std::string> env = {{"PELLWICK_WORKDIR", "/env/work"}, {"HOME", "/home/u"}};
  auto lookup = [&](const char* name) -> const char* {
    auto it = env.find(name);
    return it == env.end() ? nullptr : it->second.c_str();
  };
  struct Case {
    std::vector<std::string> args;
    std::string workDir;
    bool create;
  } cases[] = {
      {{}, "/env/work", false},
      {{"--workdir", "/opt/w"}, "/opt/w", false},
      {{"--workdir=rel"}, "rel", false},
      {{"--home-workdir"}, "/home/u/Pellwick", true},
      // The menu entry's folder wins, wherever the switch stands.
      {{"--home-workdir", "--workdir", "/opt/w"}, "/home/u/Pellwick", true},
      {{"--workdir", "/opt/w", "--home-workdir"}, "/home/u/Pellwick", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args.empty() ? "" : c.args.back());
    SettingsParse p = ParseSettings(c.args, lookup);
    EXPECT_EQ(p.error, "");
    EXPECT_EQ(p.settings.workDir, c.workDir);
    // The flag is set just where the folder comes from --home-workdir, not for a folder named by
    // the user.
    EXPECT_EQ(p.settings.homeWorkDir, c.create);
  }
  EXPECT_EQ(ParseSettings({}, nullptr).settings.workDir, "");
  EXPECT_NE(ParseSettings({"--workdir="}, nullptr).error.find("--workdir"), std::string::npos);
  // Without HOME there is nothing to build the folder from, so the switch is an error that names
  // the variable.
  EXPECT_NE(ParseSettings({"--home-workdir"}, nullptr).error.find("HOME"), std::string::npos);
  // A switch takes no value: "--home-workdir=x" is no option of ours.
  EXPECT_EQ(ParseSettings({"--home-workdir=x"}, lookup).remaining,
            (std::vector<std::string>{"--home-workdir=x"}));
}

TEST(Settings, DoubleDashEndsTheOptions) {
  // Parsing stops at "--", so the --workdir behind it is not read. The "--" itself stays in the
  // remaining arguments, which lets a later reader see where the options ended.
  SettingsParse p = ParseSettings({"quotes", "--", "--workdir", "x"}, nullptr);
  EXPECT_EQ(p.settings.workDir, "");
  EXPECT_EQ(p.remaining, (std::vector<std::string>{"quotes", "--", "--workdir", "x"}));
}

}  // namespace
}  // namespace pw
