// A template rendered by Ghostscript (support/ghostscript.h) measured as a
// builder lays a rule along a part's edge: the lengths of the horizontal
// runs of ink on its pages.
#pragma once

#include "support/ghostscript.h"

#include <algorithm>
#include <cmath>
#include <vector>

// Calls `run(row, first, end)` for every horizontal run of ink on the
// page, row by row: its pixels from column `first` up to, not including,
// column `end`.
template <typename Run>
void each_ink_run(const Raster& r, Run run)
{
    for (int row = 0; row < r.height; ++row) {
        int start = -1;
        for (int col = 0; col <= r.width; ++col) {
            bool ink = r.ink(col, row);
            if (ink && start < 0)
                start = col;
            if (!ink && start >= 0) {
                run(row, start, col);
                start = -1;
            }
        }
    }
}

// Lengths of the horizontal ink runs longer than `least` mm, row by row,
// on a page rendered at `px_per_mm` pixels a millimetre.
inline std::vector<double> long_runs(const Raster& r, double least, double px_per_mm)
{
    std::vector<double> runs;
    each_ink_run(r, [&](int, int first, int end) {
        double mm = (end - first) / px_per_mm;
        if (mm > least)
            runs.push_back(mm);
    });
    return runs;
}

// The runs longer than 30 mm on every page but the last: a feed
// template's parts, before its page of facts.
inline std::vector<double> part_runs(const std::vector<Raster>& pages, double px_per_mm)
{
    std::vector<double> runs;
    for (std::size_t i = 0; i + 1 < pages.size(); ++i)
        for (double r : long_runs(pages[i], 30, px_per_mm))
            runs.push_back(r);
    return runs;
}

// Whether one of `runs` is `mm` long, to a stroke's round-off at each end:
// a line width and a pixel.
inline bool has_run(const std::vector<double>& runs, double mm)
{
    return std::any_of(runs.begin(), runs.end(), [&](double r) { return std::fabs(r - mm) < 0.6; });
}
