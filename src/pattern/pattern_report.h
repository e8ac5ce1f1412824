// The `pattern` command's report on the console's output: the summary
// (the horn, directivity, beamwidths, phase centres and, with a dish, its
// illumination) or the pattern's columns, and the plot's titles.
#pragma once

#include "pattern/feed_analysis.h"
#include "pattern/pattern_input.h"

#include <string>

// Lengths in report_units(r). `dish` and `cone` (the conical horn's
// aperture, for its modes) may be null.
void write_pattern_summary(const PatternDesign& d, const FeedAnalysis& a, const DishReport* dish,
                           const PatternRequest& r, const ConeAperture* cone);

// The pattern every degree from 0 to 180, in dB below the peak.
void write_pattern_table(const FeedAnalysis& a);

// The plot's title, and in `subtitle` the horn's lengths in `shown`.
std::string plot_titles(const PatternDesign& d, UnitSystem shown, std::string& subtitle);
