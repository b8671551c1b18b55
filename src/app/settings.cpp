#include "app/settings.h"

#include <array>

namespace pw {

namespace {

struct Option {
  const char* name;
  const char* env;
  std::string Settings::*field;
  const char* help;
};

const std::array<Option, 4> kOptions = {{
    {"--quote-host", "PELLWICK_QUOTE_HOST", &Settings::quoteHost,
     "host[:port] of the quote service"},
    {"--chart-host", "PELLWICK_CHART_HOST", &Settings::chartHost,
     "host[:port] of the chart service"},
    {"--homepage", "PELLWICK_HOMEPAGE", &Settings::homepage, "address of the Homepage menu item"},
    {"--link-site", "PELLWICK_LINK_SITE", &Settings::linkSite, "address of the link button"},
}};

}  // namespace

SettingsParse ParseSettings(const std::vector<std::string>& args, const EnvLookup& env) {
  SettingsParse result;
  for (const Option& o : kOptions) {
    const char* value = env ? env(o.env) : nullptr;
    if (value && *value) result.settings.*o.field = value;
  }
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (arg == "--help" || arg == "-h") {
      result.showHelp = true;
      continue;
    }
    bool matched = false;
    for (const Option& o : kOptions) {
      std::string name = o.name;
      if (arg == name) {
        if (i + 1 >= args.size()) {
          result.error = name + " needs a value";
          return result;
        }
        result.settings.*o.field = args[++i];
        matched = true;
      } else if (arg.compare(0, name.size() + 1, name + "=") == 0) {
        result.settings.*o.field = arg.substr(name.size() + 1);
        matched = true;
      }
      if (matched) break;
    }
    if (!matched) result.remaining.push_back(arg);
  }
  return result;
}

std::string SettingsHelpText() {
  std::string text = "Usage: pellwick [options]\n\nOptions:\n";
  for (const Option& o : kOptions) {
    std::string line = std::string("  ") + o.name + " VALUE";
    line.resize(26, ' ');
    text += line + o.help + " (environment: " + o.env + ")\n";
  }
  text += "  --help                  show this text\n";
  Settings defaults;
  text += "\nDefaults: quote host " + defaults.quoteHost + ", chart host " + defaults.chartHost +
          ",\nhomepage " + defaults.homepage + ", link site " + defaults.linkSite + "\n";
  return text;
}

}  // namespace pw
