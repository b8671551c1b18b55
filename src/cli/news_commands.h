// "pellwick news get" and "pellwick news search": the Newslist's articles
// without a window. news get reads "text<TAB>address" lines from standard
// input and stores each article as Get News ... does, holding the
// Newslist (app/news_list_lock.h) while it runs; news search prints the
// entries whose article holds the words, best match first.
#pragma once

#include "cli/command_context.h"

namespace pw {

// The exit status.
int RunNewsGetCommand(const CommandContext& context);
int RunNewsSearchCommand(const CommandContext& context);

}  // namespace pw
