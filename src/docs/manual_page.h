// The manual page pellwick(1): hand-written prose around the sections made
// of the command table and the option table, so that the page names every
// command and option with the texts --help shows.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "app/settings.h"
#include "cli/command_table.h"

namespace pw {

struct ManualInput {
  std::string_view source;   // the page with its marks (res/man/pellwick.1.in)
  std::string_view version;  // "1.0"
  std::string_view date;     // "2027-01-01"
  std::span<const CommandInfo> commands;
  std::vector<SettingsOptionInfo> options;
};

// source with its marks filled: @VERSION@ and @DATE@, and the lines
// @SYNOPSIS@, @COMMANDS@, @OPTIONS@ and @ENVIRONMENT@.
std::string ManualPage(const ManualInput& input);

}  // namespace pw
