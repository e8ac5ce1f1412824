/*
 * Plans which rectangle of a template page each printed sheet shows. plan_sheets first finds a
 * start and count along each axis for every page, checks the total against the limit, and only
 * then creates the sheets. window_of later turns a planned sheet into its rectangle and its place
 * on the paper.
 */
#include "print/sheet_layout.h"

#include <algorithm>
#include <cmath>

namespace {

bool is_finite(const Extent& e)
{
    return std::isfinite(e.left) && std::isfinite(e.right) && std::isfinite(e.bottom) && std::isfinite(e.top);
}

}  // namespace

bool fits_sheet(const Extent& e)
{
    return e.empty
        || (e.left >= printable_left && e.right <= printable_right && e.bottom >= printable_bottom
            && e.top <= printable_top);
}

namespace {

// Sheets along one axis: the start of the first window and their number.
struct Axis {
    double start = 0;
    double count = 1;
};

// The windows cover [lo, hi] with room to spare for rounding their start
// to 0.1 mm; one window that shows the page where the sheet stands (the
// identity placement) is kept so, several are centred on the extent.
Axis plan_axis(double lo, double hi, double window, double identity_start)
{
    // For a span of 400 and a window of 198, each further window adds 188, so count is 1 +
    // ceil(202.2 / 188) = 3. They cover 574, and with lo at 0 the start is -87. The spare leaves
    // at least 0.1 mm on each side, more than rounding the start can take. The count stays a
    // double so that a huge span cannot overflow before the limit is checked.
    const double spare = 0.2;
    double span = hi - lo;
    Axis a;
    a.count = 1 + std::max(0.0, std::ceil((span + spare - window) / (window - sheet_overlap)));
    if (a.count == 1 && lo >= identity_start && hi <= identity_start + window) {
        a.start = identity_start;
        return a;
    }
    double covered = a.count * window - (a.count - 1) * sheet_overlap;
    a.start = std::round((lo - (covered - span) / 2) * 10) / 10;
    return a;
}

}  // namespace

SheetWindow window_of(const Sheet& s)
{
    if (s.whole)
        return {s.left, s.bottom, printable_right - printable_left, printable_top - printable_bottom,
                printable_left, printable_bottom};
    return {s.left, s.bottom, sheet_window_width, sheet_window_height, printable_left, sheet_window_bottom};
}

namespace {

// The shift that brings [lo, hi] inside [a, b], to 0.1 mm when that still fits.
double shift_into(double lo, double hi, double a, double b)
{
    // Needs hi - lo to be no more than b - a. Rounding goes away from zero so that the edge is
    // still cleared: 3.16 becomes 3.2. The 1e-6 keeps floating-point noise from pushing an exact
    // tenth up to the next.
    double exact = lo < a ? a - lo : hi > b ? b - hi : 0;
    double rounded = exact > 0 ? std::ceil(exact * 10 - 1e-6) / 10 : std::floor(exact * 10 + 1e-6) / 10;
    return lo + rounded >= a && hi + rounded <= b ? rounded : exact;
}

}  // namespace

std::vector<Sheet> plan_sheets(const std::vector<Extent>& pages, const std::vector<bool>& gridded)
{
    std::vector<Axis> across, up;
    std::vector<bool> whole;
    double total = 0;
    for (const Extent& e : pages) {
        if (!is_finite(e))
            return {};
        Extent p = e;
        if (p.empty)
            p.add(printable_left, printable_bottom);
        // whole.size() is this page's index, since its entry is pushed just below; pages beyond
        // the end of gridded count as not marked.
        bool fits = p.width() <= printable_right - printable_left && p.height() <= printable_top - printable_bottom
                 && !(whole.size() < gridded.size() && gridded[whole.size()]);
        whole.push_back(fits);
        if (fits) {
            // The start is in page mm, so it moves against the shift: a shift of 3.2 gives 6 - 3.2
            // = 2.8.
            across.push_back({printable_left - shift_into(p.left, p.right, printable_left, printable_right), 1});
            up.push_back({printable_bottom - shift_into(p.bottom, p.top, printable_bottom, printable_top), 1});
        } else {
            across.push_back(plan_axis(p.left, p.right, sheet_window_width, printable_left));
            up.push_back(plan_axis(p.bottom, p.top, sheet_window_height, sheet_window_bottom));
        }
        total += across.back().count * up.back().count;
    }
    // Negated so that a NaN total is refused too; the casts to int below rely on this limit.
    if (!(total <= most_grid_sheets))
        return {};
    std::vector<Sheet> sheets;
    int number = 0;
    for (std::size_t i = 0; i < pages.size(); ++i) {
        int columns = static_cast<int>(across[i].count), rows = static_cast<int>(up[i].count);
        for (int r = 1; r <= rows; ++r)
            for (int c = 1; c <= columns; ++c) {
                Sheet s;
                s.page = static_cast<int>(i) + 1;
                s.row = r;
                s.rows = rows;
                s.column = c;
                s.columns = columns;
                s.left = across[i].start + (c - 1) * (sheet_window_width - sheet_overlap);
                // Rows count from the top but y runs up: of 3 rows, row 1 starts two steps of
                // 231.4 above the lowest.
                s.bottom = up[i].start + (rows - r) * (sheet_window_height - sheet_overlap);
                s.whole = whole[i];
                s.number = ++number;
                sheets.push_back(s);
            }
    }
    return sheets;
}
