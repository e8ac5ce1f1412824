// The `pattern` command's plot: one PostScript page that fits A4 and
// Letter (everything inside x 6 to 204 mm, y 6 to 273.4 mm): the E-plane,
// H-plane and 45-degree patterns from 0 to 90 degrees, 0 to -40 dB, with
// the dish's rim marked, and with a dish the efficiencies against f/D.
#pragma once

#include "pattern/feed_analysis.h"
#include "drawing/drawing.h"

#include <string>

// `title` and `subtitle` head the page; `dish` may be null. The page's
// PostScript, and in `drawn`, when given, what it draws. A `reference`
// pattern (another model of the same feed) is drawn under the feed's in
// thin lines of the same colours and dashes.
std::string pattern_plot(const FeedAnalysis& feed, const DishReport* dish, const std::string& title,
                         const std::string& subtitle, Drawing* drawn = nullptr,
                         const FeedAnalysis* reference = nullptr);
