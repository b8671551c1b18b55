/*
 * Holds the fixed table of companies with their headlines and the searches over it. The table is
 * built at the first call of Companies and stays unchanged until the program ends, so both
 * searches hand out pointers into it instead of copies. They walk the table in order and stop at
 * the first match, by ticker for a company and by article name for a headline.
 */
#include "demo/companies.h"

namespace pw::demo {

namespace {

// A short name for the table rows below. The value is negative, so it cannot clash with a real
// count of days, but code that does arithmetic on daysAgo has to test for it first.
constexpr int kLastYear = Headline::kLastYear;

// Rows are filled by position, so their values must follow the order of the members in Company and
// Headline. Prices are written as 8 * whole units + eighths: ALQ's 8 * 24 + 4 is 196 eighths, or
// 24 1/2. Each company has three headlines for today, two for yesterday, one for two days ago and
// one for last year. The last-year row comes at the end because it is the oldest, although its
// marker is the smallest number; sorting by daysAgo would move it to the front.
std::vector<Company> MakeCompanies() {
  // Accented letters are written as hex escapes for single Windows-1252 bytes. Such an escape
  // takes in every hex digit that follows it, so a letter from a to f or a digit right after one
  // needs a split string literal; in the Orvane texts a "t" or a space ends it. The optional last
  // value of a headline is given only where its link closes with the upper-case tag and is false
  // elsewhere. A ticker may contain a dot, as ZED.F does, so code that takes file names apart must
  // not cut at the first dot.
  return {
      {"ALQ",
       "Alquist Robotics",
       "Brackenridge",
       8 * 24 + 4,
       1'234'500,
       {
           {0, "alquist-warehouse-order",
            "Alquist Robotics wins warehouse order from grocery chain"},
           {0, "alquist-new-gripper", "Alquist shows lighter gripper arm at trade fair"},
           {0, "alquist-hires-cfo", "Alquist names former bank treasurer as finance chief"},
           {1, "alquist-quarter-beats", "Alquist quarterly sales beat forecasts"},
           {1, "alquist-plant-expansion", "Alquist to add a second assembly line"},
           {2, "alquist-patent-suit", "Alquist settles patent dispute with former supplier"},
           {kLastYear, "alquist-listing", "Alquist Robotics completes its stock market listing"},
       }},
      {"BRVX",
       "Brevix Pharmaceuticals",
       "Ostmere",
       8 * 61 + 6,
       842'100,
       {
           {0, "brevix-trial-results", "Brevix reports encouraging trial results for allergy drug"},
           {0, "brevix-licence-deal", "Brevix signs licence deal for eye drops", true},
           {0, "brevix-price-target", "Broker raises price target for Brevix"},
           {1, "brevix-approval-filing", "Brevix files for approval of sleep remedy"},
           {1, "brevix-lab-opening", "Brevix opens research lab near the university"},
           {2, "brevix-dividend", "Brevix keeps dividend unchanged"},
           {kLastYear, "brevix-recall", "Brevix recalls one batch of cough syrup"},
       }},
      {"CDLM",
       "Candlemoor Foods",
       "Harrowgate",
       8 * 17 + 2,
       2'310'700,
       {
           {0, "candlemoor-soup-line", "Candlemoor Foods launches winter soup range"},
           {0, "candlemoor-supplier-strike", "Strike at a supplier slows Candlemoor deliveries"},
           {0, "candlemoor-buys-bakery", "Candlemoor agrees to buy a regional bakery"},
           {1, "candlemoor-sales-flat", "Candlemoor sales flat as shoppers trade down"},
           {1, "candlemoor-packaging", "Candlemoor moves to paper packaging"},
           {2, "candlemoor-chief-interview", "Candlemoor chief sees a steady year ahead"},
           {kLastYear, "candlemoor-oat-harvest", "Poor oat harvest lifts Candlemoor costs"},
       }},
      {"DOVA",
       "Dovahl Mining",
       "Kessock Falls",
       8 * 9 + 5,
       4'480'000,
       {
           {0, "dovahl-copper-find", "Dovahl Mining reports copper find in northern claim"},
           {0, "dovahl-output-record", "Dovahl output reaches a record for the month"},
           {0, "dovahl-safety-review", "Dovahl orders safety review at its oldest shaft"},
           {1, "dovahl-bond-issue", "Dovahl prices bond issue"},
           {1, "dovahl-smelter-deal", "Dovahl signs smelter contract"},
           {2, "dovahl-metal-prices", "Metal prices weigh on Dovahl shares"},
           {kLastYear, "dovahl-new-chairman", "Dovahl elects new chairman"},
       }},
      {"FNKR",
       "Fennick Rail",
       "Lowbridge",
       8 * 33,
       655'900,
       {
           {0, "fennick-freight-volumes", "Fennick Rail freight volumes rise again"},
           {0, "fennick-new-locomotives", "Fennick orders twenty new locomotives"},
           {0, "fennick-night-trains", "Fennick to run more night trains"},
           {1, "fennick-fare-review", "Regulator opens review of Fennick fares"},
           {1, "fennick-bridge-repair", "Bridge repair to close a Fennick line for a week"},
           {2, "fennick-union-talks", "Fennick and union resume wage talks"},
           {kLastYear, "fennick-merger-plan", "Fennick Rail drops merger plan"},
       }},
      {"GLMR",
       "Glimmerton Optics",
       "Saltney",
       8 * 47 + 3,
       1'020'300,
       {
           {0, "glimmerton-lens-contract",
            "Glimmerton Optics wins lens contract from camera maker"},
           {0, "glimmerton-fibre-plant", "Glimmerton to build fibre plant"},
           {0, "glimmerton-outlook-raised", "Glimmerton raises its outlook for the year"},
           {1, "glimmerton-buyback", "Glimmerton starts share buyback", true},
           {1, "glimmerton-engineers", "Glimmerton hires two hundred engineers"},
           {2, "glimmerton-coating", "Glimmerton shows scratch-proof lens coating"},
           {kLastYear, "glimmerton-founder-retires", "Glimmerton founder retires from the board"},
       }},
      {"HUXB",
       "Huxton Brewing",
       "Marrowby",
       8 * 21 + 7,
       389'200,
       {
           {0, "huxton-summer-ale", "Huxton Brewing brings back its summer ale"},
           {0, "huxton-export-growth", "Huxton exports grow strongly"},
           {0, "huxton-brewery-visits", "Huxton opens its old brewery to visitors"},
           {1, "huxton-hop-prices", "Higher hop prices squeeze Huxton margins"},
           {1, "huxton-pub-sale", "Huxton sells forty pubs to an investor group"},
           {2, "huxton-label-award", "Huxton label design wins an award"},
           {kLastYear, "huxton-water-rights", "Huxton secures water rights for the next decade"},
       }},
      {"ORVN",
       "Soci\xE9t\xE9 Orvane",
       "Lorvel",
       8 * 38 + 1,
       977'400,
       {
           {0, "orvane-wind-park", "Soci\xE9t\xE9 Orvane wins wind park tender"},
           {0, "orvane-grid-deal", "Orvane signs grid connection deal"},
           {0, "orvane-water-division", "Orvane to sell its water division"},
           {1, "orvane-half-year", "Soci\xE9t\xE9 Orvane half-year profit rises"},
           {1, "orvane-solar-roofs", "Orvane enters the market for solar roofs"},
           {2, "orvane-rating", "Rating agency confirms Orvane outlook"},
           {kLastYear, "orvane-new-name", "Orvane adopts its new name"},
       }},
      {"TQL",
       "Tarquil Software",
       "Penhallow",
       8 * 72 + 4,
       3'105'600,
       {
           {0, "tarquil-hosted-ledger", "Tarquil Software launches hosted ledger service"},
           {0, "tarquil-security-fix", "Tarquil ships security fix for its mail server"},
           {0, "tarquil-data-partnership", "Tarquil and Brevix agree data partnership"},
           {1, "tarquil-licence-revenue", "Tarquil licence revenue climbs"},
           {1, "tarquil-office-move", "Tarquil moves head office downtown"},
           {2, "tarquil-suite-release", "Tarquil releases new version of its office suite"},
           {kLastYear, "tarquil-buys-startup", "Tarquil acquires a small search start-up"},
       }},
      {"ZED.F",
       "Zedmark Fonds",
       "Wendelsheim",
       8 * 112 + 2,
       121'800,
       {
           {0, "zedmark-fund-inflows", "Zedmark Fonds reports strong inflows"},
           {0, "zedmark-bond-fund", "Zedmark launches a short-term bond fund"},
           {0, "zedmark-fee-cut", "Zedmark cuts fees on index funds", true},
           {1, "zedmark-asset-value", "Zedmark net asset value edges higher"},
           {1, "zedmark-manager-joins", "Zedmark hires fund manager from rival"},
           {2, "zedmark-property-sale", "Zedmark sells office property"},
           {kLastYear, "zedmark-annual-meeting", "Zedmark annual meeting approves payout"},
       }},
  };
}

}  // namespace

const std::vector<Company>& Companies() {
  // The language runs this initialisation once, even if several threads make the first call
  // together. Building at first use also lets static objects in other source files call this
  // during their own start-up. As the vector is const, it never reallocates, and addresses of its
  // elements stay valid.
  static const std::vector<Company> companies = MakeCompanies();
  return companies;
}

// The comparison goes by length and bytes, so the view needs no terminating zero and may be a
// slice of a longer string, as in ChartImage. An empty ticker matches no row.
const Company* FindCompany(std::string_view ticker) {
  for (const Company& c : Companies()) {
    // The loop variable has to stay a reference: with a copy, this would return the address of an
    // object that ends with the loop pass.
    if (ticker == c.ticker) return &c;
  }
  return nullptr;
}

// The search relies on names being unique over all companies: if two rows shared a name, the later
// one could never be reached. With ten companies of seven headlines each, a miss costs 70
// comparisons, while "tarquil-buys-startup" is found at the 63rd.
std::optional<HeadlineRef> FindHeadline(std::string_view name) {
  for (const Company& c : Companies()) {
    for (const Headline& h : c.headlines) {
      // The company is returned along with the headline because a Headline holds no link back to
      // its owner, and ArticlePage needs both.
      if (name == h.name) return HeadlineRef{&c, &h};
    }
  }
  return std::nullopt;
}

}  // namespace pw::demo
