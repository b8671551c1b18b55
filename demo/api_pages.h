// The demo service's answers in today's formats: a JSON and a CSV quote
// and the headlines as RSS 2.0 and Atom feeds, for a sources file.
#pragma once

#include <string_view>

#include "demo/calendar.h"
#include "demo/pages.h"

namespace pw::demo {

// "/v7/finance/quote?symbols=T": an empty result for an unknown ticker.
Page JsonQuote(std::string_view ticker, const Moment& now);
// "/q/l/?s=T": N/D fields for an unknown ticker.
Page CsvQuote(std::string_view ticker, const Moment& now);
// "/rss?s=T" and "/atom?s=T": 404 for an unknown ticker.
Page RssFeed(std::string_view ticker, const Moment& now);
Page AtomFeed(std::string_view ticker, const Moment& now);

}  // namespace pw::demo
