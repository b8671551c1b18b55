// A sources file with one entry of every kind, for the command tests that
// read stored answers: the JSON and CSV services, the classic pages and a
// feed of headlines. Constant data only.
#pragma once

namespace pw::test {

inline constexpr char kEveryKindSources[] = R"([[quotes]]
name = "primary"
url = "https://api.example/v7/finance/quote?symbols={ticker}"
format = "json"
quote = "/quoteResponse/result/0/regularMarketPrice"
time = "/quoteResponse/result/0/regularMarketTime"
change = "/quoteResponse/result/0/regularMarketChange"
change_percent = "/quoteResponse/result/0/regularMarketChangePercent"
volume = "/quoteResponse/result/0/regularMarketVolume"

[[quotes]]
name = "backup"
url = "https://stooq.example/q/l/?s={ticker}&f=sd2t2ohlcv&h&e=csv"
format = "csv"
time = "Time"
quote = "Close"
previous_close = "Open"
volume = "Volume"

[[quotes]]
name = "pages"
url = "http://quote.example/q?s={ticker}&d=v1"
format = "classic"

[[headlines]]
name = "news"
url = "https://news.example/rss?s={ticker}"
format = "feed"
)";

}  // namespace pw::test
