#include "feeds/candidates.h"

#include "antenna/circular_guide.h"
#include "antenna/exact_pi.h"
#include "conical/dual_mode.h"
#include "feeds/choke_catalogue.h"
#include "feeds/scalar_catalogue.h"
#include "feeds/horn_tables.h"
#include "feeds/standard_guides.h"
#include "console/status.h"
#include "console/units.h"
#include "pattern/feed_analysis.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <iomanip>
#include <map>
#include <optional>
#include <sstream>

namespace {

// What the command builds to: a tenth of a millimetre, or in inches a
// thousandth, taken into mm as a typed inch length is, so that the menu
// given the dimensions as shown computes from the very same lengths.
double built(double mm, bool inches)
{
    if (inches)
        return length_in_mm(std::round(mm / length_in_mm(1, true) * 1000) / 1000, true);
    return std::round(mm * 10) / 10;
}

// The circular guide a kind gets when none is given: TE11 runs at 1.19
// times its cutoff and TM01 is cut off.
constexpr double own_circular_guide = 0.70;  // wavelengths

// A longer horn always loses a little less to the phase across its mouth;
// a wavelength more of it must buy at least this much aperture efficiency.
constexpr double worth_per_wavelength = 0.002;

// A mouth beyond this many wavelengths is no feed (pattern's own bound).
constexpr double largest_mouth = 50;
constexpr double largest_rim_lag = 10;

struct Scored {
    bool valid = false;
    FeedAnalysis analysis;
    Lighting lit;
};

Scored score(FeedPattern pattern, const FeedDish& dish)
{
    Scored s;
    s.analysis = analyse_pattern(std::move(pattern));
    if (!finite(s.analysis))
        return s;
    s.lit = light_dish(s.analysis.pattern, s.analysis.focus_mm, dish);
    s.valid = std::isfinite(s.lit.aperture);
    return s;
}

// The gain that a feed's front, `across` mm at its widest and `front_area`
// mm^2, and a centre-fed dish's struts leave the dish, the feed's phase
// centre at the focus: the sizers choose on the figure net of it, as the
// ranking does, so that a smaller horn whose shadow takes less wins.
double kept_gain(const FeedDish& dish, const Struts& struts, const FeedPattern& pattern, double focus_mm,
                 double across, double front_area)
{
    if (dish.offset)
        return offset_blockage(dish, across, focus_mm, dish.aim ? *dish.aim : rim_view(dish).aim());
    return centre_fed_blockage(pattern, focus_mm, dish.f_over_D, dish.diameter, front_area, struts);
}

// A scored feed's aperture efficiency net of its blockage.
double net_of(const Scored& s, const FeedDish& dish, const Struts& struts, double across, double front_area)
{
    return s.lit.aperture * kept_gain(dish, struts, s.analysis.pattern, s.analysis.focus_mm, across, front_area);
}

double pyramid_area(const PyramidDimensions& d) { return d.H_aperture * d.E_aperture; }
double disc_area(double dia) { return exact_pi * dia * dia / 4; }

double rim_lag(double guide, double mouth, double length, double wavelength)
{
    double R = apex_distance(guide, mouth, length);
    return std::isfinite(R) ? (mouth / 2) * (mouth / 2) / (2 * R) / wavelength : 0.0;
}

// After this many moves in a row the same way along one coordinate, the
// search strides on along it, doubling the stride while that still gains:
// a start far from the best (a long horn for a shallow dish starts tens
// of wavelengths off) then costs steps as the logarithm of the distance,
// not in proportion to it. A shorter walk takes the plain steps.
constexpr int long_walk = 3;
// However the score runs, the search ends after this many evaluations:
// the longest of 600 random dishes took 178, the shallow dishes about 100.
constexpr int most_evaluations = 400;

// Coordinate search from `x` in steps from `step` down to `finest`,
// each halved when no move in any one coordinate betters the score;
// returns the best point.
std::vector<double> climb(std::vector<double> x, double step, double finest,
                          const std::function<double(const std::vector<double>&)>& value)
{
    // A point is scored once: the search comes back to where it was
    // after each move (the same sums, so the very same numbers).
    std::map<std::vector<double>, double> scored;
    int evaluations = 0;
    auto counted = [&](const std::vector<double>& y) {
        auto at = scored.find(y);
        if (at != scored.end())
            return at->second;
        ++evaluations;
        return scored[y] = value(y);
    };
    double best = counted(x);
    std::size_t walked = 0;
    double walked_sign = 0;
    int run = 0;
    while (step >= finest && evaluations < most_evaluations) {
        bool moved = false;
        for (std::size_t i = 0; i < x.size(); ++i) {
            for (double sign : {1.0, -1.0}) {
                std::vector<double> y = x;
                y[i] += sign * step;
                double v = counted(y);
                if (v > best + 1e-7) {
                    best = v;
                    x = y;
                    moved = true;
                    run = walked == i && walked_sign == sign ? run + 1 : 1;
                    walked = i;
                    walked_sign = sign;
                    for (double stride = 2 * step; run >= long_walk; stride *= 2) {
                        y = x;
                        y[i] += sign * stride;
                        v = counted(y);
                        if (!(v > best + 1e-7)) {
                            run = 0;
                        } else {
                            best = v;
                            x = y;
                        }
                    }
                    break;
                }
            }
        }
        if (!moved)
            step /= 2;
    }
    return x;
}

// The climb from the rule's start and from longer horns (coordinate
// `length` of the start), the best of them: the efficiency can have more
// than one hill over the horn's length.
std::vector<double> best_climb(std::vector<double> start, std::size_t length,
                               const std::function<double(const std::vector<double>&)>& value)
{
    std::vector<double> best = climb(start, 0.4, 0.05, value);
    double top = value(best);
    for (double wavelengths : {3.0, 4.4}) {
        if (start[length] >= wavelengths)
            continue;
        start[length] = wavelengths;
        std::vector<double> x = climb(start, 0.4, 0.05, value);
        double v = value(x);
        if (v > top + 1e-7) {
            top = v;
            best = x;
        }
    }
    return best;
}

void fill(Candidate& c, const Scored& s)
{
    c.pattern = s.analysis.pattern;
    c.focus_mm = s.analysis.focus_mm;
    c.bw10_E = s.analysis.E.bw10;
    c.bw10_H = s.analysis.H.bw10;
    c.lit = s.lit;
}

// The horns' patterns as feed judges them: a horn built at a node of the
// full-wave tables has that node's difference added to its aperture
// model; with no node (no tables, or the dual-mode feed, whose TM11 the
// cones' tables do not hold) the aperture model alone.
FeedPattern horn_pattern(const PyramidDimensions& d, const HornNode* node)
{
    FeedPattern ap = sample_pattern(PyramidAperture(d), d.wavelength);
    return node ? node_pattern(ap, *node) : ap;
}
FeedPattern horn_pattern(const ConeDimensions& d, const HornNode* node)
{
    FeedPattern ap = sample_pattern(ConeAperture(d), d.wavelength);
    return node && !d.dual_mode ? node_pattern(ap, *node) : ap;
}

template <typename Dimensions>
double off_frequency(Dimensions d, double freq_ratio, double focus_mm, const FeedDish& dish,
                     const HornNode* node = nullptr)
{
    d.wavelength /= freq_ratio;
    FeedAnalysis a = analyse_pattern(horn_pattern(d, node));
    return light_dish(a.pattern, focus_mm, dish).aperture;
}

void blocks(Candidate& c, const FeedDish& dish, const Struts& struts)
{
    if (!c.cannot.empty())
        return;
    double area = c.kind == FeedKind::pyramidal ? pyramid_area(c.pyramid) : disc_area(c.across);
    c.blockage = kept_gain(dish, struts, c.pattern, c.focus_mm, c.across, area);
    // A front as wide as a small dish leaves it no aperture (a gain of
    // -inf dBi in the table).
    if (!(c.blockage > 0)) {
        c.cannot = "its front shades the whole dish";
        return;
    }
    for (std::optional<double>* e : {&c.low, &c.high})
        if (*e)
            **e *= c.blockage;
}

// A choke design is offered when it comes within this much aperture
// efficiency of the best of the other kinds: below, its tables are read
// far from the dishes they were made for.
constexpr double choke_competitive = 0.05;

void not_competitive(std::vector<Candidate>& all, const FeedDish& dish)
{
    double others = -1;
    for (const Candidate& c : all)
        if (c.kind != FeedKind::choke && c.kind != FeedKind::scalar && c.cannot.empty())
            others = std::max(others, c.net());
    for (Candidate& c : all)
        if (c.kind == FeedKind::choke && c.cannot.empty() && c.net() < others - choke_competitive) {
            std::ostringstream why;
            why << std::fixed << std::setprecision(2) << "no checked choke design fits f/D " << sizing_f_over_D(dish)
                << std::setprecision(1) << " (the best, " << c.choke->design.name << ", gives " << 100 * c.net()
                << " %)";
            c.cannot = why.str();
        }
}

// The horns of the full-wave grid, each built for this wavelength on the
// candidate's guide: the one that lights the dish best net of its shadow,
// a wavelength of length worth 0.2 point as in the search without tables.
Candidate pyramid_nodes(Candidate c, const FeedDish& dish, bool inches, const Struts& struts)
{
    PyramidDimensions& h = c.pyramid;
    double l = c.wavelength;
    const HornNode* chosen = nullptr;
    Scored best;
    double top = -1;
    for (const HornNode& n : shipped_horn_tables().nodes) {
        if (n.family != HornFamily::pyramidal)
            continue;
        PyramidDimensions d = h;
        d.H_aperture = built(n.size[2] * l, inches);
        d.E_aperture = built(n.size[3] * l, inches);
        d.axial_length = built(n.size[4] * l, inches);
        if (d.H_aperture <= d.H_wg || d.E_aperture <= d.E_wg)
            continue;
        Scored s = score(horn_pattern(d, &n), dish);
        double v = s.valid ? net_of(s, dish, struts, std::max(d.H_aperture, d.E_aperture), pyramid_area(d))
                                 - worth_per_wavelength * n.size[4]
                           : -1;
        if (v > top) {
            top = v;
            best = s;
            chosen = &n;
            c.pyramid = d;
        }
    }
    if (!chosen) {
        c.cannot = "none of the horns checked by full wave fits this waveguide";
        return c;
    }
    fill(c, best);
    c.horn_node = chosen;
    c.model = FigureModel::corrected;
    c.across = std::max(h.H_aperture, h.E_aperture);
    c.low = off_frequency<PyramidDimensions>(h, 0.98, c.focus_mm, dish, chosen);
    c.high = off_frequency<PyramidDimensions>(h, 1.02, c.focus_mm, dish, chosen);
    return c;
}

Candidate cone_nodes(Candidate c, const FeedDish& dish, bool inches, const Struts& struts)
{
    ConeDimensions& h = c.cone;
    double l = c.wavelength;
    const HornNode* chosen = nullptr;
    Scored best;
    double top = -1;
    for (const HornNode& n : shipped_horn_tables().nodes) {
        if (n.family != HornFamily::conical)
            continue;
        ConeDimensions d = h;
        d.mouth_dia = built(n.size[1] * l, inches);
        d.axial_length = built(n.size[2] * l, inches);
        if (d.mouth_dia <= d.guide_dia)
            continue;
        Scored s = score(horn_pattern(d, &n), dish);
        double v = s.valid ? net_of(s, dish, struts, d.mouth_dia, disc_area(d.mouth_dia))
                                 - worth_per_wavelength * n.size[2]
                           : -1;
        if (v > top) {
            top = v;
            best = s;
            chosen = &n;
            c.cone = d;
        }
    }
    if (!chosen) {
        c.cannot = "none of the cones checked by full wave is wider than this waveguide";
        return c;
    }
    fill(c, best);
    c.horn_node = chosen;
    c.model = FigureModel::corrected;
    c.across = h.mouth_dia;
    c.low = off_frequency<ConeDimensions>(h, 0.98, c.focus_mm, dish, chosen);
    c.high = off_frequency<ConeDimensions>(h, 1.02, c.focus_mm, dish, chosen);
    return c;
}

Candidate pyramidal(const FeedDish& dish, double wavelength, const Waveguide& guide, bool inches,
                    const Struts& struts)
{
    Candidate c;
    c.kind = FeedKind::pyramidal;
    c.wavelength = wavelength;
    PyramidDimensions& h = c.pyramid;
    h.wavelength = wavelength;
    if (guide.kind == Waveguide::circular) {
        c.cannot = "it needs a rectangular waveguide, and yours is circular";
        return c;
    }
    if (guide.kind == Waveguide::rectangular) {
        h.H_wg = guide.H;
        h.E_wg = guide.E;
    } else if (std::optional<StandardGuide> g = standard_guide(wavelength)) {
        h.H_wg = g->H;
        h.E_wg = g->E;
    } else {
        c.cannot = no_standard_guide(wavelength) + ": give yours with --guide-h and --guide-e";
        return c;
    }
    // The horn grows from a guide that carries TE10 and is at most 2
    // wavelengths across, whatever guide the table gave: its search and
    // its patterns then stay within their bounds in wavelengths.
    if (!(2 * h.H_wg > wavelength && h.H_wg <= 2 * wavelength && h.E_wg <= 2 * wavelength)) {
        c.cannot = "no standard rectangular waveguide serves this frequency";
        return c;
    }
    double l = wavelength;
    if (shipped_horn_tables().has(HornFamily::pyramidal))
        return pyramid_nodes(c, dish, inches, struts);
    double fd = sizing_f_over_D(dish);
    // From the rectangular-feed rule of thumb, clipped to the guide.
    std::vector<double> start = {std::max(h.H_wg / l + 0.05, 2.864 * fd - 0.575),
                                 std::max(h.E_wg / l + 0.05, 1.727 * fd - 0.129), 1.0};
    start[2] = std::max(1.0, (start[0] - h.H_wg / l) * start[0]);
    auto horn = [&](const std::vector<double>& x) {
        PyramidDimensions d = h;
        d.H_aperture = x[0] * l;
        d.E_aperture = x[1] * l;
        d.axial_length = x[2] * l;
        return d;
    };
    auto inside = [&](const std::vector<double>& x) {
        PyramidDimensions d = horn(x);
        return !(d.H_aperture < d.H_wg || d.E_aperture < d.E_wg || x[2] < 0.25
                 || std::hypot(x[0], x[1]) > largest_mouth
                 || std::max(rim_lag(d.H_wg, d.H_aperture, d.axial_length, l),
                             rim_lag(d.E_wg, d.E_aperture, d.axial_length, l)) > largest_rim_lag);
    };
    auto value = [&](const std::vector<double>& x) {
        if (!inside(x))
            return -1.0;
        PyramidDimensions d = horn(x);
        Scored s = score(horn_pattern(d, nullptr), dish);
        return s.valid ? net_of(s, dish, struts, std::max(d.H_aperture, d.E_aperture), pyramid_area(d))
                             - worth_per_wavelength * x[2]
                       : -1.0;
    };
    std::vector<double> x = best_climb(start, 2, value);
    if (!inside(x)) {
        c.cannot = "no horn could be computed for it";
        return c;
    }
    PyramidDimensions d = horn(x);
    h.H_aperture = std::max(built(d.H_aperture, inches), h.H_wg);
    h.E_aperture = std::max(built(d.E_aperture, inches), h.E_wg);
    h.axial_length = built(d.axial_length, inches);
    Scored s = score(horn_pattern(h, nullptr), dish);
    if (!s.valid) {
        c.cannot = "no horn could be computed for it";
        return c;
    }
    fill(c, s);
    c.across = std::max(h.H_aperture, h.E_aperture);
    c.low = off_frequency<PyramidDimensions>(h, 0.98, c.focus_mm, dish);
    c.high = off_frequency<PyramidDimensions>(h, 1.02, c.focus_mm, dish);
    return c;
}

// The circular guide that feeds a cone (its diameter in `dia`), or why there
// is none.
Status circular_guide(const Waveguide& guide, double wavelength, bool inches, double& dia)
{
    if (guide.kind == Waveguide::rectangular)
        return data_error("it needs a circular waveguide, and yours is rectangular");
    dia = guide.kind == Waveguide::circular ? guide.dia : built(own_circular_guide * wavelength, inches);
    return std::nullopt;
}

Candidate conical(const FeedDish& dish, double wavelength, const Waveguide& guide, bool inches, const Struts& struts)
{
    Candidate c;
    c.kind = FeedKind::conical;
    c.wavelength = wavelength;
    ConeDimensions& h = c.cone;
    h.wavelength = wavelength;
    if (Status none = circular_guide(guide, wavelength, inches, h.guide_dia)) {
        c.cannot = none->reason;
        return c;
    }
    double l = wavelength;
    if (shipped_horn_tables().has(HornFamily::conical))
        return cone_nodes(c, dish, inches, struts);
    auto cone = [&](const std::vector<double>& x) {
        ConeDimensions d = h;
        d.mouth_dia = x[0] * l;
        d.axial_length = x[1] * l;
        return d;
    };
    auto inside = [&](const std::vector<double>& x) {
        ConeDimensions d = cone(x);
        return !(d.mouth_dia < d.guide_dia || x[1] < 0.25 || x[0] > largest_mouth
                 || rim_lag(d.guide_dia, d.mouth_dia, d.axial_length, l) > largest_rim_lag);
    };
    auto value = [&](const std::vector<double>& x) {
        if (!inside(x))
            return -1.0;
        ConeDimensions d = cone(x);
        Scored s = score(horn_pattern(d, nullptr), dish);
        return s.valid ? net_of(s, dish, struts, d.mouth_dia, disc_area(d.mouth_dia)) - worth_per_wavelength * x[1]
                       : -1.0;
    };
    double fd = sizing_f_over_D(dish);
    std::vector<double> start = {std::max(h.guide_dia / l + 0.05, 2.5 * fd - 0.2), 1.5};
    std::vector<double> x = best_climb(start, 1, value);
    if (!inside(x)) {
        c.cannot = "no horn could be computed for it";
        return c;
    }
    h.mouth_dia = std::max(built(x[0] * l, inches), h.guide_dia);
    h.axial_length = built(x[1] * l, inches);
    Scored s = score(horn_pattern(h, nullptr), dish);
    if (!s.valid) {
        c.cannot = "no horn could be computed for it";
        return c;
    }
    fill(c, s);
    c.across = h.mouth_dia;
    c.low = off_frequency<ConeDimensions>(h, 0.98, c.focus_mm, dish);
    c.high = off_frequency<ConeDimensions>(h, 1.02, c.focus_mm, dish);
    return c;
}

// W's rules: the mouth between TM11's cutoff and TE12's (TM11 carried
// at 2 % below the frequency, TE12 cut off at 2 % above it with 2 % more
// to spare for the building: 48.9 mm at 10368 MHz, 0.2 mm under TE12's
// limit, left none), the cone's
// half-angle 44.8 degrees times a wavelength over the mouth, the straight
// section that brings the two modes into phase, and the mouth 2.35 f/D
// wavelengths across.
constexpr double dual_mode_least = 1.02 / TM11_cutoff_diameters;                // wavelengths
constexpr double dual_mode_most = 1 / (1.02 * 1.02 * TE12_cutoff_diameters);  // wavelengths
constexpr double dual_mode_mouth_per_fd = 2.35;

bool dual_mode_shape(ConeDimensions& d, bool inches)
{
    double flare = dual_mode_flare_angle(d.mouth_dia, d.wavelength);
    d.axial_length = built((d.mouth_dia - d.guide_dia) * 0.5 / std::tan(flare), inches);
    d.dual_mode = true;
    return d.axial_length > 0 && dual_mode_phasing_section(d.mouth_dia, d.wavelength, d.straight_length)
           && std::isfinite(d.straight_length);
}

Candidate dual_mode(const FeedDish& dish, double wavelength, const Waveguide& guide, bool inches,
                    const Struts& struts)
{
    Candidate c;
    c.kind = FeedKind::dual_mode;
    c.wavelength = wavelength;
    ConeDimensions& h = c.cone;
    h.wavelength = wavelength;
    double fd = sizing_f_over_D(dish);
    double lo = dual_mode_least / dual_mode_mouth_per_fd, hi = dual_mode_most / dual_mode_mouth_per_fd;
    if (fd < lo || fd > hi) {
        std::ostringstream why;
        why.precision(2);
        why << std::fixed << "f/D " << fd << (dish.offset ? " (the offset dish's equivalent)" : "")
            << " is outside its range, " << lo << " to " << hi;
        c.cannot = why.str();
        return c;
    }
    if (Status none = circular_guide(guide, wavelength, inches, h.guide_dia)) {
        c.cannot = none->reason;
        return c;
    }
    Scored best;
    double best_net = -1;
    ConeDimensions chosen = h;
    for (double m = std::ceil(dual_mode_least * 100 + 0.5) / 100; m <= dual_mode_most; m += 0.02) {
        ConeDimensions d = h;
        d.mouth_dia = built(m * wavelength, inches);
        if (d.mouth_dia <= d.guide_dia || mode_state(TM11_cutoff_diameters, d.mouth_dia, wavelength) != ModeState::carried || !dual_mode_shape(d, inches))
            continue;
        Scored s = score(horn_pattern(d, nullptr), dish);
        double net = s.valid ? net_of(s, dish, struts, d.mouth_dia, disc_area(d.mouth_dia)) : -1;
        if (s.valid && (!best.valid || net > best_net)) {
            best = s;
            best_net = net;
            chosen = d;
        }
    }
    if (!best.valid) {
        c.cannot = "no dual-mode feed fits this waveguide";
        return c;
    }
    h = chosen;
    fill(c, best);
    c.across = h.mouth_dia;
    c.low = off_frequency<ConeDimensions>(h, 0.98, c.focus_mm, dish);
    c.high = off_frequency<ConeDimensions>(h, 1.02, c.focus_mm, dish);
    return c;
}

Candidate open_guide(const FeedDish& dish, double wavelength, const Waveguide& guide, bool inches,
                     const Struts& struts)
{
    Candidate c;
    c.kind = FeedKind::open_guide;
    c.wavelength = wavelength;
    ConeDimensions& h = c.cone;
    h.wavelength = wavelength;
    if (guide.kind == Waveguide::rectangular) {
        c.cannot = "it is a circular waveguide, and yours is rectangular";
        return c;
    }
    std::vector<double> sizes;
    if (guide.kind == Waveguide::circular)
        sizes.push_back(guide.dia);
    else
        // TE11 clear of its cut-off and TM01 cut off across the band.
        for (double d = 0.60; d <= 0.76 + 1e-9; d += 0.01)
            if (circular_guide_serves(built(d * wavelength, inches), wavelength)
                && (!nearest_node(shipped_horn_tables(), HornFamily::open_guide, {d})
                    || std::fabs(nearest_node(shipped_horn_tables(), HornFamily::open_guide, {d})->size[0] - d) < 0.006))
                sizes.push_back(built(d * wavelength, inches));
    Scored best;
    double best_net = -1;
    const HornNode* node = nullptr;
    for (double dia : sizes) {
        ConeDimensions d = h;
        d.guide_dia = d.mouth_dia = dia;
        d.axial_length = wavelength;
        const HornNode* n = nearest_node(shipped_horn_tables(), HornFamily::open_guide, {dia / wavelength});
        Scored s = score(horn_pattern(d, n), dish);
        double net = s.valid ? net_of(s, dish, struts, d.mouth_dia, disc_area(d.mouth_dia)) : -1;
        if (s.valid && (!best.valid || net > best_net)) {
            best = s;
            best_net = net;
            h = d;
            node = n;
        }
    }
    if (!best.valid) {
        c.cannot = "no pattern could be computed for it";
        return c;
    }
    fill(c, best);
    c.horn_node = node;
    if (node)
        c.model = FigureModel::corrected;
    c.across = h.mouth_dia;
    c.low = off_frequency<ConeDimensions>(h, 0.98, c.focus_mm, dish, node);
    c.high = off_frequency<ConeDimensions>(h, 1.02, c.focus_mm, dish, node);
    return c;
}

Candidate choke(const FeedDish& dish, double wavelength, const Waveguide& guide, const std::vector<ChokeTable>& chokes,
                bool inches)
{
    // The notes in the units the lengths were typed in.
    const UnitSystem units = inches ? UnitSystem::english : UnitSystem::millimetres;
    Candidate c;
    c.kind = FeedKind::choke;
    c.model = FigureModel::table;
    c.wavelength = wavelength;
    double fd = sizing_f_over_D(dish);
    if (chokes.empty()) {
        c.cannot = "this program was built without its choke tables";
        return c;
    }
    if (guide.kind == Waveguide::rectangular) {
        c.cannot = "it is a circular waveguide, and yours is rectangular";
        return c;
    }
    // Each design's waveguide is its own: one given must match it to 2 %.
    // A design whose guide carries TM01 as well (d080's 0.80 wavelength)
    // is left out, as every guide that carries a second mode is.
    std::vector<ChokeTable> usable;
    for (const ChokeTable& t : chokes)
        if ((guide.kind != Waveguide::circular || std::fabs(guide.dia / wavelength - t.design.D) <= 0.02 * t.design.D)
            && circular_guide_serves(t.design.D * wavelength, wavelength))
            usable.push_back(t);
    std::ostringstream why;
    why.precision(3);
    if (usable.empty()) {
        why << "your waveguide is " << guide.dia / wavelength << " wavelengths across; the checked designs need";
        std::vector<double> sizes;
        for (const ChokeTable& t : chokes)
            if (std::find(sizes.begin(), sizes.end(), t.design.D) == sizes.end()
                && circular_guide_serves(t.design.D * wavelength, wavelength))
                sizes.push_back(t.design.D);
        std::sort(sizes.begin(), sizes.end());
        for (std::size_t i = 0; i < sizes.size(); ++i)
            why << (i == 0 ? " " : i + 1 == sizes.size() ? " or " : ", ") << sizes[i] << " ("
                << length_in(units, sizes[i] * wavelength) << " " << unit_symbol(units) << ")";
        c.cannot = why.str();
        return c;
    }
    // Every design lit on this dish, where it lights it best, and ranked
    // by its figure less its ring's shadow.
    const ChokeTable* own = nullptr;
    FeedPattern p;
    double best_net = -1;
    for (const ChokeTable& u : usable) {
        const ChokeTable* t = nullptr;
        for (const ChokeTable& s : chokes)
            if (s.design.name == u.design.name)
                t = &s;
        FeedPattern pattern = choke_pattern(*t->at(1.0), wavelength);
        double focus_mm = -choke_fit(choke_pattern(*t->at(1.0)), fd).position * wavelength;
        if (dish.offset) {
            // The real reflector has its own best position, near the one of
            // the centre-fed dish that subtends as much.
            double best = -1;
            double around = focus_mm;
            for (int i = -40; i <= 40; ++i) {
                double focus = around + 0.005 * i * wavelength;
                double a = light_dish(pattern, focus, dish).aperture;
                if (a > best) {
                    best = a;
                    focus_mm = focus;
                }
            }
        }
        Lighting lit = light_dish(pattern, focus_mm, dish);
        double ring = t->design.ring_outside() * wavelength;
        double kept = dish.offset ? offset_blockage(dish, ring, focus_mm, dish.aim ? *dish.aim : rim_view(dish).aim())
                                  : centre_fed_blockage(pattern, focus_mm, dish.f_over_D, dish.diameter,
                                                        exact_pi * ring * ring / 4, Struts{});
        if (std::isfinite(lit.aperture) && lit.aperture * kept > best_net) {
            best_net = lit.aperture * kept;
            own = t;
            p = pattern;
            c.focus_mm = focus_mm;
            c.lit = lit;
        }
    }
    if (!own) {
        c.cannot = "no choke design could be computed for it";
        return c;
    }
    c.choke = own;
    c.across = own->design.ring_outside() * wavelength;
    if (guide.kind == Waveguide::circular && std::fabs(guide.dia - own->design.D * wavelength) >= 0.005) {
        std::ostringstream note;
        note << std::fixed << std::setprecision(inches ? 4 : 2) << "the choke-ring feed is built on its design's own guide, "
             << length_in(units, own->design.D * wavelength) << " " << unit_symbol(units) << " inside, in place of the "
             << length_in(units, guide.dia) << " " << unit_symbol(units)
             << " given (within the 2 % the design allows, but its figures hold for its own)";
        c.note = note.str();
    }
    c.pattern = p;
    double peak = peak_power(p);
    auto bw = [&](const std::vector<Complex>& cut) {
        double h = half_width(cut_dB(cut, peak), p.step(), 10);
        return h < 0 ? -1 : 2 * h;
    };
    c.bw10_E = bw(p.E);
    c.bw10_H = bw(p.H);
    auto at = [&](double ratio) -> std::optional<double> {
        const ChokeCuts* cuts = own->at(ratio);
        if (!cuts)
            return std::nullopt;
        return light_dish(choke_pattern(*cuts, wavelength), c.focus_mm, dish).aperture;
    };
    c.low = at(0.98);
    c.high = at(1.02);
    return c;
}

}  // namespace

const char* kind_name(FeedKind kind)
{
    switch (kind) {
    case FeedKind::pyramidal:
        return "pyramidal horn";
    case FeedKind::conical:
        return "conical horn";
    case FeedKind::dual_mode:
        return "dual-mode feed";
    case FeedKind::open_guide:
        return "open waveguide";
    case FeedKind::choke:
        return "choke-ring feed";
    case FeedKind::scalar:
        return "scalar feed";
    }
    return "";
}

std::vector<Candidate> feed_candidates(const FeedDish& dish, double wavelength, const Waveguide& guide,
                                       const std::vector<ChokeTable>& chokes, bool inches, const Struts& struts,
                                       const std::vector<ScalarTable>* scalars)
{
    std::vector<Candidate> all = {pyramidal(dish, wavelength, guide, inches, struts),
                                  conical(dish, wavelength, guide, inches, struts),
                                  dual_mode(dish, wavelength, guide, inches, struts),
                                  open_guide(dish, wavelength, guide, inches, struts),
                                  choke(dish, wavelength, guide, chokes, inches),
                                  scalar_candidate(dish, wavelength, guide, scalars ? *scalars : shipped_scalars(), inches)};
    for (Candidate& c : all)
        blocks(c, dish, struts);
    not_competitive(all, dish);
    std::stable_sort(all.begin(), all.end(), [](const Candidate& a, const Candidate& b) {
        if (a.cannot.empty() != b.cannot.empty())
            return a.cannot.empty();
        return a.cannot.empty() && a.net() > b.net();
    });
    return all;
}

LauncherGuide candidate_guide(const Candidate& c)
{
    LauncherGuide g;
    switch (c.kind) {
    case FeedKind::pyramidal:
        g.a = c.pyramid.H_wg;
        g.b = c.pyramid.E_wg;
        return g;
    case FeedKind::conical:
    case FeedKind::dual_mode:
        g.family = GuideFamily::circular;
        g.D = c.cone.guide_dia;
        return g;
    case FeedKind::open_guide:
        g.family = GuideFamily::circular;
        g.D = c.cone.mouth_dia;
        return g;
    case FeedKind::choke:
        g.family = GuideFamily::circular;
        g.D = c.choke->design.D * c.wavelength;
        return g;
    case FeedKind::scalar:
        g.family = GuideFamily::circular;
        g.D = c.scalar->design.D * c.wavelength;
        return g;
    }
    return g;
}

bool wide_front(const Candidate& c, const FeedDish& dish)
{
    return !dish.offset && c.cannot.empty() && c.across > largest_blockage * dish.diameter;
}

BuiltFeed built_of(const Candidate& c, double freq)
{
    if (c.kind == FeedKind::choke)
        return built_choke(c.choke->design, freq);
    if (c.kind == FeedKind::scalar)
        return built_scalar(c.scalar->design, freq);
    BuiltFeed f;
    f.kind = c.kind;
    f.freq = freq;
    if (c.kind == FeedKind::pyramidal) {
        f.H_wg = c.pyramid.H_wg;
        f.E_wg = c.pyramid.E_wg;
        f.H_aperture = c.pyramid.H_aperture;
        f.E_aperture = c.pyramid.E_aperture;
        f.axial_length = c.pyramid.axial_length;
    } else {
        f.guide_dia = c.cone.guide_dia;
        f.mouth_dia = c.cone.mouth_dia;
        f.axial_length = c.cone.axial_length;
        f.straight_length = c.cone.straight_length;
    }
    return f;
}
