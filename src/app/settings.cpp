#include "app/settings.h"

#include <array>

#include "platform/ascii.h"

namespace pw {

namespace {

constexpr unsigned long kMaxPageMegabytesLimit = 1024 * 1024;  // 1 TB
// The texts of the options below name both limits.
static_assert(kMaxPageMegabytesLimit == 1048576 && kMaxConnections == 16);

struct Option {
  const char* name;
  const char* env;
  const char* value;  // what the value is called in the help
  const char* help;
  // Takes the value into the settings; false when it is none.
  bool (*apply)(Settings& settings, const std::string& value);
  const char* needs;  // what the error says a value must be
};

template <std::string Settings::*Field>
bool SetText(Settings& settings, const std::string& value) {
  settings.*Field = value;
  return true;
}

// A scheme, when one is given, must be one the downloads speak.
template <std::string Settings::*Field>
bool SetHost(Settings& settings, const std::string& value) {
  const std::size_t scheme = value.find("://");
  if (scheme != std::string::npos) {
    const bool known = StartsWithNoCase(value, "http://") || StartsWithNoCase(value, "https://");
    if (!known || scheme + 3 == value.size()) return false;
  }
  settings.*Field = value;
  return true;
}

bool SetConnections(Settings& settings, const std::string& value) {
  if (value.empty() || value.size() > 2 ||
      value.find_first_not_of("0123456789") != std::string::npos)
    return false;
  const int n = std::stoi(value);
  if (n < 1 || n > kMaxConnections) return false;
  settings.connections = n;
  return true;
}

bool SetMaxPage(Settings& settings, const std::string& value) {
  if (value.empty() || value.size() > 7 ||
      value.find_first_not_of("0123456789") != std::string::npos)
    return false;
  const unsigned long megabytes = std::stoul(value);
  if (megabytes == 0 || megabytes > kMaxPageMegabytesLimit) return false;
  settings.maxPageBytes = std::uint64_t{megabytes} << 20;
  return true;
}

bool SetWorkDir(Settings& settings, const std::string& value) {
  if (value.empty()) return false;
  settings.workDir = value;
  return true;
}

constexpr char kNeedsHost[] = "host[:port], http://host[:port] or https://host[:port]";
constexpr char kNeedsValue[] = "a value";

const std::array<Option, 9> kOptions = {{
    {"--quote-host", "PELLWICK_QUOTE_HOST", "VALUE",
     "host[:port] or https://host[:port] of the quote service", &SetHost<&Settings::quoteHost>,
     kNeedsHost},
    {"--chart-host", "PELLWICK_CHART_HOST", "VALUE",
     "host[:port] or https://host[:port] of the chart service", &SetHost<&Settings::chartHost>,
     kNeedsHost},
    {"--homepage", "PELLWICK_HOMEPAGE", "VALUE", "address of the Homepage menu item",
     &SetText<&Settings::homepage>, kNeedsValue},
    {"--link-site", "PELLWICK_LINK_SITE", "VALUE", "address of the link button",
     &SetText<&Settings::linkSite>, kNeedsValue},
    {"--max-page-mb", "PELLWICK_MAX_PAGE_MB", "MB", "size limit of a page or article, in MB",
     &SetMaxPage, "a whole number of megabytes from 1 to 1048576"},
    {"--connections", "PELLWICK_CONNECTIONS", "N",
     "quote pages fetched at once by Get ... and get, 1 to 16", &SetConnections,
     "a whole number of connections from 1 to 16"},
    {"--ca-file", "PELLWICK_CA_FILE", "FILE", "PEM certificates trusted besides the system's store",
     &SetText<&Settings::caFile>, kNeedsValue},
    {"--sources", "PELLWICK_SOURCES", "FILE",
     "quote and headline sources (default: sources.toml, if there)",
     &SetText<&Settings::sourcesFile>, kNeedsValue},
    {"--workdir", "PELLWICK_WORKDIR", "DIR", "the working folder (default: the current one)",
     &SetWorkDir, kNeedsValue},
}};

// Options that take no value: present means on.
struct Switch {
  const char* name;
  const char* env;  // "1" on, "0" off
  const char* help;
  bool Settings::*field;
};

const std::array<Switch, 2> kSwitches = {{
    {"--all-commands", "PELLWICK_ALL_COMMANDS",
     "show the hidden buttons Open Ticker, Portfolio, Chart", &Settings::allCommands},
    {"--home-workdir", "PELLWICK_HOME_WORKDIR", "work in ~/Pellwick, made when missing (the menu's)",
     &Settings::homeWorkDir},
}};

std::string BadValue(const char* where, const Option& o) {
  return std::string(where) + " needs " + o.needs;
}

void NameHomeWorkDir(const EnvLookup& env, SettingsParse& result) {
  Settings& s = result.settings;
  if (!s.homeWorkDir) return;
  const char* home = env ? env("HOME") : nullptr;
  if (!home || !*home) {
    result.error = "--home-workdir needs HOME to name the home folder";
    return;
  }
  s.workDir = std::string(home) + "/" + kHomeWorkDirName;
}

}  // namespace

SettingsParse ParseSettings(const std::vector<std::string>& args, const EnvLookup& env) {
  SettingsParse result;
  for (const Option& o : kOptions) {
    const char* value = env ? env(o.env) : nullptr;
    if (value && *value && !o.apply(result.settings, value)) {
      result.error = BadValue(o.env, o);
      return result;
    }
  }
  for (const Switch& s : kSwitches) {
    const char* value = env ? env(s.env) : nullptr;
    if (!value || !*value) continue;
    if (std::string(value) != "0" && std::string(value) != "1") {
      result.error = std::string(s.env) + " needs 1 (on) or 0 (off)";
      return result;
    }
    result.settings.*s.field = std::string(value) == "1";
  }
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (arg == "--") {
      result.remaining.insert(result.remaining.end(), args.begin() + static_cast<long>(i),
                              args.end());
      break;
    }
    if (arg == "--help" || arg == "-h") {
      result.showHelp = true;
      continue;
    }
    bool matched = false;
    for (const Switch& s : kSwitches) {
      if (arg != s.name) continue;
      result.settings.*s.field = true;
      matched = true;
    }
    if (matched) continue;
    for (const Option& o : kOptions) {
      std::string name = o.name;
      std::string value;
      if (arg == name) {
        if (i + 1 >= args.size()) {
          result.error = BadValue(o.name, o);
          return result;
        }
        value = args[++i];
        matched = true;
      } else if (arg.compare(0, name.size() + 1, name + "=") == 0) {
        value = arg.substr(name.size() + 1);
        matched = true;
      }
      if (!matched) continue;
      if (!o.apply(result.settings, value)) {
        result.error = BadValue(o.name, o);
        return result;
      }
      break;
    }
    if (!matched) result.remaining.push_back(arg);
  }
  NameHomeWorkDir(env, result);
  return result;
}

std::string SettingsHelpText() {
  std::string text = "Options:\n";
  for (const Option& o : kOptions) {
    std::string line = std::string("  ") + o.name + " " + o.value;
    line.resize(28, ' ');
    text += line + o.help + " (environment: " + o.env + ")\n";
  }
  for (const Switch& s : kSwitches) {
    std::string line = std::string("  ") + s.name;
    line.resize(28, ' ');
    text += line + s.help + " (environment: " + s.env + "=1)\n";
  }
  text += "  --help                    show this text\n";
  Settings defaults;
  text += "\nDefaults: quote host " + defaults.quoteHost + ", chart host " + defaults.chartHost +
          ",\nhomepage " + defaults.homepage + ", link site " + defaults.linkSite +
          ",\npage size limit " + std::to_string(defaults.maxPageBytes >> 20) +
          " MB (a larger page or article fails like a broken transfer),\n" +
          std::to_string(defaults.connections) +
          " connection (one page after the other), no certificate file\n"
          "\nA host without a scheme is reached over http. Over https every certificate and\n"
          "host name is verified against the system's certificate store and --ca-file.\n";
  return text;
}

HttpOptions SessionOptions(const Settings& settings) {
  HttpOptions options;
  options.maxBodyBytes = settings.maxPageBytes;
  options.caFile = settings.caFile;
  return options;
}

}  // namespace pw
