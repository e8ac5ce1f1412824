/*
 * Fills the gaps between given positions with evenly spaced lines about one cell apart at most,
 * and answers questions about the sorted result within a tolerance of same_line.
 */
#include "fullwave/mesh_lines.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double same_line = 1e-6;  // mm

}  // namespace

std::vector<double> mesh_lines(std::vector<double> fixed, double cell)
{
    std::sort(fixed.begin(), fixed.end());
    std::vector<double> lines;
    // Positions closer than same_line become one, the lowest, which avoids cells of almost no
    // width.
    for (double v : fixed)
        if (lines.empty() || v - lines.back() > same_line)
            lines.push_back(v);
    std::vector<double> out;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (i > 0) {
            double lo = lines[i - 1], gap = lines[i] - lo;
            // A gap of exactly two cells (a wall) stays two, not three, for
            // all the rounding in its ends.
            int n = std::max(1, static_cast<int>(std::ceil(gap / cell - 1e-9)));
            // With gap 10 and cell 4, n is 3 and the new lines stand 3.33 and 6.67 above lo.
            for (int k = 1; k < n; ++k)
                out.push_back(lo + gap * k / n);
        }
        out.push_back(lines[i]);
    }
    return out;
}

bool on_line(const std::vector<double>& lines, double value)
{
    auto at = std::lower_bound(lines.begin(), lines.end(), value - same_line);
    return at != lines.end() && std::fabs(*at - value) <= same_line;
}

int cells_between(const std::vector<double>& lines, double a, double b)
{
    auto lo = std::lower_bound(lines.begin(), lines.end(), a - same_line);
    auto hi = std::upper_bound(lines.begin(), lines.end(), b + same_line);
    // Three lines in the range make two cells; no line gives 0, not -1.
    return std::max(0, static_cast<int>(hi - lo) - 1);
}
