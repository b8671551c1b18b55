// The settings of the program, each from a command-line option, else an
// environment variable, else its default. The table of options in
// settings.cpp names each with its variable and help text; the fields
// below say what the program does with the value.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/http.h"

namespace pw {

struct Settings {
  // The demo service's names, reached through http_proxy as ./run sets it;
  // names without digits keep the article dates readable.
  // "host[:port]" (http), "http://host[:port]" or "https://host[:port]"
  std::string quoteHost = "quote.demo";  // of the quote service
  std::string chartHost = "chart.demo";  // of the chart service
  std::string homepage = "http://127.0.0.1:8741/pellwick/";
  std::string linkSite = "http://127.0.0.1:8741/";
  // A quote page, article or chart file larger than this fails as its
  // transfer would; set in whole megabytes.
  std::uint64_t maxPageBytes = kDefaultMaxBodyBytes;
  // Offers the commands the window otherwise keeps hidden and disabled:
  // Open Ticker, Portfolio and Chart (each once its handler exists).
  bool allCommands = false;
  // Quote page requests the quote job keeps in flight at once, 1 to
  // kMaxConnections; 1 fetches one page after the other.
  int connections = 1;
  // Certificates (PEM) trusted besides the system's store; empty for none.
  std::string caFile;
  // The file of quote and headline sources; empty for sources.toml in the
  // working folder when there is one (none: the classic quote pages).
  std::string sourcesFile;
  // The WorkDir; empty for the current directory at start.
  std::string workDir;
  // The WorkDir is the user's own folder in the home folder, made when
  // missing (the menu entry's); it wins over workDir.
  bool homeWorkDir = false;
  // The price alert rules; empty for kAlertsFileName. A relative name is
  // in the WorkDir.
  std::string alertsFile;
  // Fired alerts and new headlines are also sent as a desktop notification.
  bool notify = false;
};

// The price alert rules a user keeps in the WorkDir.
inline constexpr char kAlertsFileName[] = "alerts.txt";

inline constexpr int kMaxConnections = 16;

// The folder --home-workdir names inside the home folder.
inline constexpr char kHomeWorkDirName[] = "Pellwick";

struct SettingsParse {
  Settings settings;
  bool showHelp = false;
  bool showVersion = false;
  std::string error;                   // a bad option, for standard error
  std::vector<std::string> remaining;  // left for the command or the toolkit
};

using EnvLookup = std::function<const char*(const char*)>;

// The options and their environment variables are the table in
// settings.cpp: each option as "--name value" or "--name=value", each
// switch (no value) as "--name", its variable then 1 (on) or 0 (off); an
// empty variable counts as unset. A value the option cannot take, from
// either place, is an error that names the option or variable and shows the
// value escaped. --home-workdir names HOME/Pellwick as workDir, with HOME
// from env. --help (or -h) and --version set their flags. Everything after
// "--" is left in remaining, "--" included.
SettingsParse ParseSettings(const std::vector<std::string>& args, const EnvLookup& env);

// Who reads a setting, so that each help lists the options that matter.
enum SettingsReader : unsigned {
  kReadByWindow = 1u << 0,
  kReadByGet = 1u << 1,        // pellwick get
  kReadByPageScans = 1u << 2,  // pellwick quotes and headlines
  kReadByAlerts = 1u << 3,     // pellwick alerts
  kReadByHeadlines = 1u << 4,  // pellwick headlines alone
  kReadByAll = kReadByWindow | kReadByGet | kReadByPageScans | kReadByAlerts | kReadByHeadlines,
};

// Those that reach a quote or chart host, whose help names kHostNote.
inline constexpr unsigned kReadByHostUsers = kReadByWindow | kReadByGet;

inline constexpr char kHostNote[] =
    "A host without a scheme is reached over http. Over https every certificate and\n"
    "host name is verified against the system's certificate store and --ca-file,\n"
    "and redirects are followed only to https.\n";

// The options that readers (SettingsReader bits) take, with their values'
// defaults and variables, then --help and --version.
std::string SettingsHelpText(unsigned readers = kReadByAll);

// What an option's value is, so that a shell can offer values for it.
enum class ValueKind {
  kNone,    // a switch: no value
  kText,    // anything
  kFile,    // a file's name
  kFolder,  // a folder's name
  kWord,    // one of a few fixed words
};

// One option of the table for the texts made of it (the manual page, the
// shell completions). Views into the table: they live as long as the
// program.
struct SettingsOptionInfo {
  std::string_view option;       // "--quote-host"
  std::string_view environment;  // "PELLWICK_QUOTE_HOST"; empty for --help, --version
  std::string_view value;        // "HOST"; empty for a switch
  std::string_view help;         // as --help shows it, its lines split by '\n'
  std::string_view manual;       // the same where it stands on its own
  std::string shownDefault;      // as --help shows it; empty for a switch
  ValueKind kind;
  unsigned readers;  // SettingsReader bits
};

// Every option and switch of the table, in its order, then --help and
// --version.
std::vector<SettingsOptionInfo> SettingsOptions();

struct SettingsOptionName {
  std::string option;       // "--quote-host"
  std::string environment;  // "PELLWICK_QUOTE_HOST"
};

// Every option and switch of the table, in its order.
std::vector<SettingsOptionName> SettingsOptionNames();

// value as an error message shows it: printable ASCII as it is, every
// other byte escaped, cut to a readable length, in double quotes.
std::string ShownValue(std::string_view value);

// The options of the internet sessions of every download command: the
// size limit and the certificate file.
HttpOptions SessionOptions(const Settings& settings);

}  // namespace pw
