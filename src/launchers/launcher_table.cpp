/*
 * Reads complex reflection samples over pin diameter, probe length, distance from the short and
 * frequency, and searches them for the best probe. read_launcher_table builds the axes and one
 * flat sample array; at() interpolates in it, return_loss() turns the result into dB, and score()
 * and best_launcher() rank positions by that. The array carries no coordinates, so the parser's
 * push order and the index arithmetic in at() and leans_on_unsure() must change together.
 */
#include "launchers/launcher_table.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <sstream>
#include <tuple>

namespace {

// The steps of the search and of the band, as the tables' generator takes
// them (tools/fullwave/launcher_tables.py), so that the program gives the
// designs its designs files list.
constexpr double band_step = 0.0025;  // of f0, the centred band
constexpr double edge_step = 0.001;   // of f0, the band's edges
constexpr double coarse = 0.01;
constexpr double fine = 0.001;
// A converged run's reflection stays within 0.5 % of 1 (numerical noise
// on a probe that barely couples); past this its field had not died away.
constexpr double most_reflection = 1.02;

// A run of `count` neighbouring nodes starting at `first`, with a weight for each. The array holds
// four, so lagrange must not be asked for a higher order.
struct Weights {
    int first = 0;
    int count = 0;
    double w[4] = {0, 0, 0, 0};
};

// The Lagrange polynomial through `order` neighbouring nodes of a rising
// axis (all of them when it has fewer).
Weights lagrange(const std::vector<double>& nodes, double x, int order)
{
    const int n = static_cast<int>(nodes.size());
    Weights r;
    r.count = std::min(order, n);
    // Index of the last node below x, or -1 when x is at or before the first node.
    const int i = static_cast<int>(std::lower_bound(nodes.begin(), nodes.end(), x) - nodes.begin()) - 1;
    // Centres the run on x, then clamps it to the axis. With five nodes and order 4, x between
    // nodes 2 and 3 gives i = 2 and a run of nodes 1 to 4. Beyond an end the last run is used and
    // the polynomial extrapolates.
    r.first = std::min(std::max(i - (r.count / 2 - 1), 0), n - r.count);
    for (int j = 0; j < r.count; ++j) {
        double v = 1;
        for (int k = 0; k < r.count; ++k)
            if (k != j)
                v *= (x - nodes[r.first + k]) / (nodes[r.first + j] - nodes[r.first + k]);
        // The weights add up to 1, and at a node that node has weight 1 and the others 0, so
        // samples are reproduced there.
        r.w[j] = v;
    }
    return r;
}

std::vector<double> steps(double lo, double hi, double step)
{
    std::vector<double> out;
    // The small addition keeps the end point when the division lands just under a whole number:
    // 4.9999999999 still gives 5 steps and six values. A range with hi well below lo gives an
    // empty list.
    const int n = static_cast<int>(std::floor((hi - lo) / step + 1e-9));
    // Each value is computed from lo, not by repeated adding, so rounding does not build up.
    for (int i = 0; i <= n; ++i)
        out.push_back(lo + i * step);
    return out;
}

// The centred band in steps of band_step (-1 when x0 itself is short of
// 20 dB), then the return loss at x0: larger is better.
struct Score {
    int k = -1;
    double rl = -1e300;
    // The width of the band decides first, and return loss only between equal widths: k = 3 at 21
    // dB beats k = 2 at 40 dB.
    bool operator>(const Score& o) const { return k != o.k ? k > o.k : rl > o.rl; }
};

// Widens a band evenly about x0 until either side drops below the good return loss or leaves the
// table. If 0.25 % and 0.5 % each way are good but 0.75 % is not, k is 2.
Score score(const LauncherTable& t, double d, double L, double s, double x0)
{
    Score sc;
    sc.rl = t.return_loss(d, L, s, x0);
    if (sc.rl < launcher_good_return_loss)
        return sc;
    sc.k = 0;
    for (;;) {
        double lo = x0 * (1 - (sc.k + 1) * band_step), hi = x0 * (1 + (sc.k + 1) * band_step);
        if (!t.inside_f(lo) || !t.inside_f(hi))
            break;
        if (t.return_loss(d, L, s, lo) < launcher_good_return_loss
            || t.return_loss(d, L, s, hi) < launcher_good_return_loss)
            break;
        ++sc.k;
    }
    return sc;
}

// Appends to `out` and returns true only if the numbers ran to the end of the line; "0.1 0.2 x"
// stops at the x and returns false. A line with nothing left to read is a success with no numbers.
bool read_numbers(std::istringstream& in, std::vector<double>& out)
{
    double v;
    while (in >> v)
        out.push_back(v);
    return in.eof();
}

}  // namespace

// The tiny margin keeps a frequency computed to lie on the table's end from falling outside by
// rounding.
bool LauncherTable::inside_f(double f_) const { return f_ >= f.front() - 1e-12 && f_ <= f.back() + 1e-12; }

// A pin within 3 % beyond the table's end diameters is taken as at the
// end: the pin's effect goes with log d, and 3 % of d is a small part of
// the nodes' spacing in log d.
bool LauncherTable::inside_d(double d_, double beyond) const
{
    return d_ >= d.front() * (1 - beyond) && d_ <= d.back() * (1 + beyond);
}

// A weighted sum over up to 3 diameters and 4 nodes on each other axis. Diameter is interpolated
// in its logarithm, so d_ must be above 0.
std::complex<double> LauncherTable::at(double d_, double L_, double s_, double f_) const
{
    const Weights wd = lagrange(log_d, std::log(d_), 3), wl = lagrange(L, L_, 4), ws = lagrange(s, s_, 4),
                  wf = lagrange(f, f_, 4);
    const std::size_t nL = L.size(), ns = s.size(), nf = f.size();
    std::complex<double> total = 0;
    for (int i = 0; i < wd.count; ++i)
        for (int j = 0; j < wl.count; ++j)
            for (int k = 0; k < ws.count; ++k) {
                const double w = wd.w[i] * wl.w[j] * ws.w[k];
                // Frequency runs fastest, then s, L and d. With 5 lengths, 6 distances and 4
                // frequencies, node (1, 2, 3) starts at ((1 x 5 + 2) x 6 + 3) x 4 = 180.
                const std::size_t base = ((static_cast<std::size_t>(wd.first + i) * nL + (wl.first + j)) * ns
                                          + (ws.first + k)) * nf;
                for (int m = 0; m < wf.count; ++m)
                    total += w * wf.w[m] * s11[base + wf.first + m];
            }
    return total;
}

// Uses the same orders as at(), so it looks at the very nodes that at() would mix. A node counts
// even when its weight is zero.
bool LauncherTable::leans_on_unsure(double d_, double L_, double s_) const
{
    const Weights wd = lagrange(log_d, std::log(d_), 3), wl = lagrange(L, L_, 4), ws = lagrange(s, s_, 4);
    const std::size_t nL = L.size(), ns = s.size();
    for (int i = 0; i < wd.count; ++i)
        for (int j = 0; j < wl.count; ++j)
            for (int k = 0; k < ws.count; ++k)
                if (unsure[(static_cast<std::size_t>(wd.first + i) * nL + (wl.first + j)) * ns + (ws.first + k)])
                    return true;
    return false;
}

double LauncherTable::return_loss(double d_, double L_, double s_, double f_) const
{
    // Minus infinity ranks below every finite return loss, so such a position wins only where no
    // other is sure.
    if (leans_on_unsure(d_, L_, s_))
        return -std::numeric_limits<double>::infinity();
    // The floor keeps the logarithm finite when the reflection vanishes, capping the result at 180
    // dB. A reflection of 0.1 is 20 dB.
    return -20 * std::log10(std::max(std::abs(at(d_, L_, s_, f_)), 1e-9));
}

// Builds a local table and moves it to `table` only when all checks pass, so a refusal leaves the
// caller's table as it was.
Status read_launcher_table(const std::string& name, const std::string& text, LauncherTable& table)
{
    LauncherTable t;
    t.name = name;
    std::map<std::tuple<double, double, double>, std::vector<std::complex<double>>> rows;
    std::istringstream lines(text);
    std::string line;
    std::string family;
    while (std::getline(lines, line)) {
        if (line.rfind("#: ", 0) == 0) {
            std::istringstream in(line.substr(3));
            std::string key;
            in >> key;
            if (key == "family")
                in >> family;
            else if (key == "connector")
                in >> t.connector;
            else if (key == "ptfe-over-pin")
                in >> t.ptfe_over_pin;
            else if (key == "b-over-a")
                in >> t.b_over_a;
            else if (key == "disc-over-pin")
                in >> t.disc_over_pin;
            else if (key == "disc-thickness-over-disc")
                in >> t.disc_thickness;
            else if (key == "frequencies" && !read_numbers(in, t.f))
                return data_error("a frequency that is not a number");
            // An unknown key is passed over without complaint.
            continue;
        }
        if (line.empty() || line[0] == '#')
            continue;
        std::istringstream in(line);
        std::vector<double> v;
        // The frequencies line must come before the first row, as it sets the row's length: four
        // frequencies need 3 + 8 = 11 numbers.
        if (!read_numbers(in, v) || v.size() != 3 + 2 * t.f.size() || t.f.empty())
            return data_error("a row that is not d, L, s and a complex value per frequency");
        std::vector<std::complex<double>> values;
        for (std::size_t i = 3; i + 1 < v.size(); i += 2)
            values.emplace_back(v[i], v[i + 1]);
        // Keyed by exact position, so rows may come in any order and a repeated position keeps its
        // last row.
        rows[{v[0], v[1], v[2]}] = values;
    }
    if (family != "rect" && family != "circ")
        return data_error("no guide family");
    t.family = family == "rect" ? GuideFamily::rectangular : GuideFamily::circular;
    // Written as negated comparisons so that a NaN would be refused too.
    if (!(t.ptfe_over_pin > 1) || (t.family == GuideFamily::rectangular && !(t.b_over_a > 0)))
        return data_error("no PTFE-to-pin ratio or guide aspect");
    if (t.disc_over_pin < 0 || (t.top_hat() && !(t.disc_thickness > 0 && t.disc_thickness < 1)))
        return data_error("a top hat without its disc's thickness");
    std::vector<double> ds, Ls, ss;
    for (const auto& r : rows) {
        ds.push_back(std::get<0>(r.first));
        Ls.push_back(std::get<1>(r.first));
        ss.push_back(std::get<2>(r.first));
    }
    // The loop takes pointers so that sorting and removing repeats change the vectors themselves;
    // lagrange needs rising nodes without repeats, or it would divide by zero.
    for (auto* axis : {&ds, &Ls, &ss}) {
        std::sort(axis->begin(), axis->end());
        axis->erase(std::unique(axis->begin(), axis->end()), axis->end());
    }
    // A pin diameter whose sweep is not complete is left out: a table whose
    // sweep was stopped part way still serves the diameters it finished.
    for (double dv : ds) {
        // The lengths and distances are those of all rows together, so a diameter must have a row
        // at every pair of them to be kept.
        bool whole = true;
        for (double Lv : Ls)
            for (double sv : ss)
                whole = whole && rows.count({dv, Lv, sv}) != 0;
        if (whole)
            t.d.push_back(dv);
    }
    for (double dv : t.d)
        t.log_d.push_back(std::log(dv));
    t.L = Ls;
    t.s = ss;
    // Length, distance and frequency need the four nodes of their interpolation. The diameter may
    // have fewer; with a single one its weight is 1.
    if (t.d.empty() || t.L.size() < 4 || t.s.size() < 4 || t.f.size() < 4)
        return data_error("too few complete rows");
    for (double dv : t.d)
        for (double Lv : t.L)
            for (double sv : t.s) {
                // One bad frequency marks the whole position, since a flag is kept per (d, L, s)
                // and not per frequency.
                bool unsure = false;
                for (const auto& v : rows[{dv, Lv, sv}]) {
                    t.s11.push_back(v);
                    unsure = unsure || !(std::abs(v) <= most_reflection);
                }
                t.unsure.push_back(unsure);
            }
    table = std::move(t);
    return std::nullopt;
}

// Works in fractions of the guide's size: a grid in steps of 0.01 over the allowed region, then
// steps of 0.001 within one coarse step of the winner.
LauncherDesign best_launcher(const LauncherTable& t, double d, double x0)
{
    double L_lo = t.L.front(), L_hi = t.L.back();
    // The probe stands along the narrow wall, so its length is held to 0.8 of that height: an
    // aspect of 0.45 allows 0.36.
    if (t.family == GuideFamily::rectangular)
        L_hi = std::min(L_hi, 0.8 * t.b_over_a);
    // Keeps the edge of the hole at least 0.02 from the short. For d = 0.05 and a ratio of 3, half
    // the hole is 0.075 and s starts at 0.095 or at the table's first distance, whichever is
    // larger.
    double s_lo = std::max(t.s.front(), d * t.ptfe_over_pin / 2 + 0.02), s_hi = t.s.back();
    Score best;
    double bL = L_lo, bs = s_lo;
    bool any = false;
    for (double L : steps(L_lo, L_hi, coarse))
        for (double s : steps(s_lo, s_hi, coarse)) {
            Score sc = score(t, d, L, s, x0);
            // The first position is taken whatever its score. Otherwise minus infinity would lose
            // to the starting value, which is finite, and the caller could not tell that no
            // position was sure.
            if (!any || sc > best) {
                best = sc;
                bL = L;
                bs = s;
                any = true;
            }
        }
    // The centre is fixed before the fine search, because bL and bs move while it runs.
    const double cL = bL, cs = bs;
    for (double L : steps(std::max(L_lo, cL - coarse), std::min(L_hi, cL + coarse), fine))
        for (double s : steps(std::max(s_lo, cs - coarse), std::min(s_hi, cs + coarse), fine)) {
            Score sc = score(t, d, L, s, x0);
            if (sc > best) {
                best = sc;
                bL = L;
                bs = s;
            }
        }
    LauncherDesign r;
    r.L = bL;
    r.s = bs;
    r.return_loss = best.rl;
    if (best.rl >= launcher_good_return_loss) {
        // Each edge is walked outward by itself, unlike the even band in score(), and stops at the
        // last good step. Edges of 0.985 and 1.021 at 10000 MHz mean 9850 to 10210 MHz.
        double lo = 1, hi = 1;
        while (t.inside_f(x0 * (lo - edge_step))
               && t.return_loss(d, bL, bs, x0 * (lo - edge_step)) >= launcher_good_return_loss)
            lo -= edge_step;
        while (t.inside_f(x0 * (hi + edge_step))
               && t.return_loss(d, bL, bs, x0 * (hi + edge_step)) >= launcher_good_return_loss)
            hi += edge_step;
        r.band_lo = lo;
        r.band_hi = hi;
        // Tells a band that stopped because the table ended from one that stopped because the
        // return loss fell; the true band may then be wider.
        r.band_at_table_edge = !t.inside_f(x0 * (lo - edge_step)) || !t.inside_f(x0 * (hi + edge_step));
    }
    return r;
}
