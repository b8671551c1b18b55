// The completion scripts of bash, zsh and fish for pellwick, written from
// the completion model: commands, options (with what their values are),
// and the tickers of the working folder's list, read when completing.
#pragma once

#include <string>

#include "docs/completion_model.h"

namespace pw {

// For /usr/share/bash-completion/completions/pellwick.
std::string BashCompletion(const CompletionModel& model);
// For a folder of $fpath as "_pellwick"; sourced, it calls compdef.
std::string ZshCompletion(const CompletionModel& model);
// For /usr/share/fish/vendor_completions.d/pellwick.fish.
std::string FishCompletion(const CompletionModel& model);

}  // namespace pw
