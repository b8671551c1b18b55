#include "app/settings.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "app/help_lines.h"
#include "platform/ascii.h"
#include "platform/host_port.h"

namespace pw {

namespace {

constexpr unsigned long kMaxPageMegabytesLimit = 1024 * 1024;  // 1 TB
// The texts of the options below name both limits.
static_assert(kMaxPageMegabytesLimit == 1048576 && kMaxConnections == 16);

struct Option {
  const char* name;
  const char* env;
  const char* value;  // what the value is called in the help
  ValueKind kind;
  const char* help;
  // Takes the value into the settings; false when it is none.
  bool (*apply)(Settings& settings, const std::string& value);
  const char* needs;  // what the error says a value must be
  // The default as the help shows it.
  std::string (*shownDefault)(const Settings& defaults);
  unsigned readers;  // SettingsReader bits
};

// The member is a template argument, so one body serves several text fields and still fits
// Option::apply. Any text passes, even the empty one that "--homepage=" gives.
template <std::string Settings::*Field>
bool SetText(Settings& settings, const std::string& value) {
  settings.*Field = value;
  return true;
}

// The scheme of an address the program builds or opens, when it has one;
// the rest of text after it.
bool TakeWebScheme(std::string_view& text) {
  for (std::string_view scheme : {"http://", "https://"}) {
    if (StartsWithNoCase(text, scheme)) {
      text.remove_prefix(scheme.size());
      return true;
    }
  }
  return false;
}

// "[http[s]://]host[:port]": every request the service gets is built from
// it, so anything that would change what that address means is refused.
// A lone trailing slash (as a browser's address bar shows one) is dropped.
template <std::string Settings::*Field>
bool SetHost(Settings& settings, const std::string& value) {
  std::string_view rest = value;
  if (!TakeWebScheme(rest) && rest.find("://") != std::string_view::npos) return false;
  const bool slash = rest.size() > 1 && rest.back() == '/';
  if (slash) rest.remove_suffix(1);
  if (!IsHostPort(rest)) return false;
  settings.*Field = value.substr(0, value.size() - (slash ? 1 : 0));
  return true;
}

// An address the desktop opens: http:// or https://, a server part as for
// the hosts, and after it only the printable ASCII bytes an address holds
// (no blanks: they would be escaped in a real address).
template <std::string Settings::*Field>
bool SetWebAddress(Settings& settings, const std::string& value) {
  std::string_view rest = value;
  if (!TakeWebScheme(rest)) return false;
  const std::size_t end = std::min(rest.find_first_of("/?#"), rest.size());
  if (!IsHostPort(rest.substr(0, end))) return false;
  for (char c : rest.substr(end)) {
    const auto u = static_cast<unsigned char>(c);
    if (u <= 0x20 || u >= 0x7F) return false;
  }
  settings.*Field = value;
  return true;
}

bool SetConnections(Settings& settings, const std::string& value) {
  // Tested before std::stoi, which throws on text without digits and on overflow. Two digits are
  // enough for 16, so "08" gives 8 while "008" is refused for its length.
  if (value.empty() || value.size() > 2 ||
      value.find_first_not_of("0123456789") != std::string::npos)
    return false;
  const int n = std::stoi(value);
  if (n < 1 || n > kMaxConnections) return false;
  settings.connections = n;
  return true;
}

bool SetMaxPage(Settings& settings, const std::string& value) {
  // Seven digits are enough for 1048576 and cannot overflow std::stoul.
  if (value.empty() || value.size() > 7 ||
      value.find_first_not_of("0123456789") != std::string::npos)
    return false;
  const unsigned long megabytes = std::stoul(value);
  if (megabytes == 0 || megabytes > kMaxPageMegabytesLimit) return false;
  // Widened to 64 bits before the shift, since the largest value, 1048576 << 20, is 2^40 and would
  // not fit a 32-bit unsigned long. 5 megabytes become 5242880 bytes.
  settings.maxPageBytes = std::uint64_t{megabytes} << 20;
  return true;
}

bool SetWorkDir(Settings& settings, const std::string& value) {
  // An empty workDir already means "stay in the current directory", so it cannot be asked for as a
  // folder.
  if (value.empty()) return false;
  settings.workDir = value;
  return true;
}

bool SetAlertsFile(Settings& settings, const std::string& value) {
  if (value.empty()) return false;
  settings.alertsFile = value;
  return true;
}

constexpr char kNeedsHost[] = "host[:port], http://host[:port] or https://host[:port]";
constexpr char kNeedsValue[] = "a value";
constexpr char kNeedsAddress[] = "an http:// or https:// address";

template <std::string Settings::*Field>
std::string ShownText(const Settings& defaults) {
  return defaults.*Field;
}

constexpr unsigned kGetAndWindow = kReadByWindow | kReadByGet;

const std::array<Option, 10> kOptions = {{
    {"--quote-host", "PELLWICK_QUOTE_HOST", "HOST", ValueKind::kText,
     "the quote service: host[:port], or\nhttps://host[:port] for one that speaks https",
     &SetHost<&Settings::quoteHost>, kNeedsHost, &ShownText<&Settings::quoteHost>, kGetAndWindow},
    {"--chart-host", "PELLWICK_CHART_HOST", "HOST", ValueKind::kText,
     "the chart service: host[:port], or\nhttps://host[:port] for one that speaks https",
     &SetHost<&Settings::chartHost>, kNeedsHost, &ShownText<&Settings::chartHost>, kReadByWindow},
    {"--homepage", "PELLWICK_HOMEPAGE", "URL", ValueKind::kText,
     "the address of the Homepage menu item", &SetWebAddress<&Settings::homepage>, kNeedsAddress,
     &ShownText<&Settings::homepage>, kReadByWindow},
    {"--link-site", "PELLWICK_LINK_SITE", "URL", ValueKind::kText, "the address of the link button",
     &SetWebAddress<&Settings::linkSite>, kNeedsAddress, &ShownText<&Settings::linkSite>,
     kReadByWindow},
    {"--max-page-mb", "PELLWICK_MAX_PAGE_MB", "MB", ValueKind::kText,
     "the largest quote page, article, chart page or\nchart image, in MB", &SetMaxPage,
     "a whole number of megabytes from 1 to 1048576",
     [](const Settings& d) { return std::to_string(d.maxPageBytes >> 20); }, kGetAndWindow},
    {"--connections", "PELLWICK_CONNECTIONS", "N", ValueKind::kText,
     "quote pages fetched at once by Get ... and get,\n1 to 16", &SetConnections,
     "a whole number of connections from 1 to 16",
     [](const Settings& d) { return std::to_string(d.connections) + ", one after the other"; },
     kGetAndWindow},
    {"--ca-file", "PELLWICK_CA_FILE", "FILE", ValueKind::kFile,
     "PEM certificates trusted besides the system's store", &SetText<&Settings::caFile>,
     kNeedsValue, [](const Settings&) { return std::string("none"); }, kGetAndWindow},
    {"--sources", "PELLWICK_SOURCES", "FILE", ValueKind::kFile, "the quote and headline sources",
     &SetText<&Settings::sourcesFile>, kNeedsValue,
     [](const Settings&) { return std::string("sources.toml, if there"); }, kReadByAll},
    {"--workdir", "PELLWICK_WORKDIR", "DIR", ValueKind::kFolder, "the working folder", &SetWorkDir,
     "a folder", [](const Settings&) { return std::string("the current folder"); }, kReadByAll},
    {"--alerts", "PELLWICK_ALERTS", "FILE", ValueKind::kFile,
     "the price alert rules; a relative name is in\nthe working folder", &SetAlertsFile,
     "a file name", [](const Settings&) { return std::string(kAlertsFileName); },
     kReadByWindow | kReadByAlerts},
}};

// Options that take no value: present means on.
struct Switch {
  const char* name;
  const char* env;  // "1" on, "0" off
  const char* help;
  bool Settings::*field;
  unsigned readers;  // SettingsReader bits
};

const std::array<Switch, 3> kSwitches = {{
    {"--all-commands", "PELLWICK_ALL_COMMANDS",
     "show the hidden buttons Open Ticker, Portfolio\nand Chart", &Settings::allCommands,
     kReadByWindow},
    {"--home-workdir", "PELLWICK_HOME_WORKDIR",
     "work in ~/Pellwick, made when missing (the menu\nentry's)", &Settings::homeWorkDir,
     kReadByAll},
    {"--notify", "PELLWICK_NOTIFY",
     "also tell the desktop which alerts fired\n"
     "(alerts, the window) or how many headlines\n"
     "are new (headlines --new)",
     &Settings::notify, kReadByWindow | kReadByAlerts | kReadByHeadlines},
}};

// where is the variable or the option the value came from, so the message names the place to
// correct, as in "--connections needs a whole number of connections from 1 to 16".
std::string BadValue(const char* where, const Option& o) {
  return std::string(where) + " needs " + o.needs;
}

// A value given as it may be shown on a terminal: printable ASCII as it
// is, every other byte escaped, and cut to a readable length.
std::string Shown(std::string_view value) {
  constexpr std::size_t kShownBytes = 120;
  static constexpr char kHex[] = "0123456789abcdef";
  std::string text = "\"";
  for (char c : value.substr(0, kShownBytes)) {
    const auto u = static_cast<unsigned char>(c);
    switch (c) {
      case '"': text += "\\\""; break;
      case '\\': text += "\\\\"; break;
      case '\r': text += "\\r"; break;
      case '\n': text += "\\n"; break;
      case '\t': text += "\\t"; break;
      default:
        if (u >= 0x20 && u < 0x7F) {
          text += c;
        } else {
          text += "\\x";
          text += kHex[u >> 4];
          text += kHex[u & 15];
        }
    }
  }
  text += value.size() > kShownBytes ? "...\"" : "\"";
  return text;
}

std::string BadValue(const char* where, const Option& o, std::string_view value) {
  return BadValue(where, o) + ", not " + (value.empty() ? "an empty value" : Shown(value));
}

void NameHomeWorkDir(const EnvLookup& env, SettingsParse& result) {
  Settings& s = result.settings;
  if (!s.homeWorkDir) return;
  // An empty lookup counts as HOME being unset. Without a home folder this is an error rather than
  // a silent fall back to workDir or the current directory.
  const char* home = env ? env("HOME") : nullptr;
  if (!home || !*home) {
    result.error = "--home-workdir needs HOME to name the home folder";
    return;
  }
  s.workDir = std::string(home) + "/" + kHomeWorkDirName;
}

// The options every program and command takes, which set no setting.
struct ProgramSwitch {
  const char* name;
  const char* help;    // in --help
  const char* manual;  // where the text stands on its own
};

constexpr std::array<ProgramSwitch, 2> kProgramSwitches = {{
    {"--help", "show this text",
     "show the help: every command and option, or with a command word that command's own "
     "options and the settings it reads"},
    {"--version", "show the version of this program", "show the version of this program"},
}};

const Switch* SwitchNamed(std::string_view arg) {
  for (const Switch& s : kSwitches)
    if (arg == s.name) return &s;
  return nullptr;
}

// The settings the environment gives; false, with the error set, for a
// value that does not read.
bool ApplyEnvironment(const EnvLookup& env, SettingsParse& result) {
  for (const Option& o : kOptions) {
    const char* value = env ? env(o.env) : nullptr;
    if (value && *value && !o.apply(result.settings, value)) {
      result.error = BadValue(o.env, o, value);
      return false;
    }
  }
  for (const Switch& s : kSwitches) {
    const char* value = env ? env(s.env) : nullptr;
    if (!value || !*value) continue;
    if (std::string(value) != "0" && std::string(value) != "1") {
      result.error = std::string(s.env) + " needs 1 (on) or 0 (off)";
      return false;
    }
    result.settings.*s.field = std::string(value) == "1";
  }
  return true;
}

// args[i] as one of the options, taking its value from args[i + 1] where
// it is given apart (i then moves on); false when arg is none of them or
// its value does not read (the error is set then).
bool ApplyOption(const std::vector<std::string>& args, std::size_t& i, SettingsParse& result) {
  const std::string& arg = args[i];
  for (const Option& o : kOptions) {
    const std::string name = o.name;
    std::string value;
    if (arg == name) {
      if (i + 1 >= args.size()) {
        result.error = BadValue(o.name, o);
        return false;
      }
      value = args[++i];
    } else if (arg.compare(0, name.size() + 1, name + "=") == 0) {
      value = arg.substr(name.size() + 1);
    } else {
      continue;
    }
    if (o.apply(result.settings, value)) return true;
    result.error = BadValue(o.name, o, value);
    return false;
  }
  return false;
}

}  // namespace

SettingsParse ParseSettings(const std::vector<std::string>& args, const EnvLookup& env) {
  SettingsParse result;
  if (!ApplyEnvironment(env, result)) return result;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (arg == "--") {
      result.remaining.insert(result.remaining.end(), args.begin() + static_cast<long>(i),
                              args.end());
      break;
    }
    if (arg == "--help" || arg == "-h") {
      result.showHelp = true;
    } else if (arg == "--version") {
      result.showVersion = true;
    } else if (const Switch* s = SwitchNamed(arg)) {
      result.settings.*s->field = true;
    } else if (!ApplyOption(args, i, result)) {
      if (!result.error.empty()) return result;
      result.remaining.push_back(arg);
    }
  }
  NameHomeWorkDir(env, result);
  return result;
}

std::string SettingsHelpText(unsigned readers) {
  const Settings defaults;
  std::string text = "Options:\n";
  for (const Option& o : kOptions) {
    if ((o.readers & readers) == 0) continue;
    text += HelpLines(
        std::string(o.name) + " " + o.value,
        std::string(o.help) + "\ndefault " + o.shownDefault(defaults) + "\nenvironment " + o.env);
  }
  for (const Switch& s : kSwitches) {
    if ((s.readers & readers) == 0) continue;
    text += HelpLines(s.name, std::string(s.help) + "\nenvironment " + s.env + "=1");
  }
  for (const ProgramSwitch& p : kProgramSwitches) text += HelpLines(p.name, p.help);
  // The readers of a host.
  if ((readers & kReadByHostUsers) != 0) text.append("\n").append(kHostNote);
  return text;
}

std::vector<SettingsOptionInfo> SettingsOptions() {
  const Settings defaults;
  std::vector<SettingsOptionInfo> options;
  options.reserve(kOptions.size() + kSwitches.size() + kProgramSwitches.size());
  for (const Option& o : kOptions)
    options.push_back(
        {o.name, o.env, o.value, o.help, o.help, o.shownDefault(defaults), o.kind, o.readers});
  for (const Switch& s : kSwitches)
    options.push_back({s.name, s.env, "", s.help, s.help, "", ValueKind::kNone, s.readers});
  for (const ProgramSwitch& p : kProgramSwitches)
    options.push_back({p.name, "", "", p.help, p.manual, "", ValueKind::kNone, kReadByAll});
  return options;
}

std::string ShownValue(std::string_view value) {
  return Shown(value);
}

std::vector<SettingsOptionName> SettingsOptionNames() {
  std::vector<SettingsOptionName> names;
  names.reserve(kOptions.size() + kSwitches.size());
  for (const Option& o : kOptions) names.push_back({o.name, o.env});
  for (const Switch& s : kSwitches) names.push_back({s.name, s.env});
  return names;
}

HttpOptions SessionOptions(const Settings& settings) {
  HttpOptions options;
  options.maxBodyBytes = settings.maxPageBytes;
  options.caFile = settings.caFile;
  return options;
}

}  // namespace pw
