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
    // With 25.4 mm to the inch, 10 mm is 0.3937 inch, which rounds to 0.394 and comes back as
    // 10.0076 mm.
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
// In wavelengths of path, as `rim_lag` returns it. Horns beyond it are turned down before a
// pattern is computed.
constexpr double largest_rim_lag = 10;

// What every kind is sized for: the dish, the wavelength, the guide the
// builder has (or none), how its lengths are built and a centre-fed dish's
// struts.
struct Sizing {
    const FeedDish& dish;
    double wavelength;
    const Waveguide& guide;
    bool inches;
    const Struts& struts;
};

Candidate unsized(FeedKind kind, const Sizing& at)
{
    Candidate c;
    c.kind = kind;
    c.wavelength = at.wavelength;
    return c;
}

// Why a kind whose rule holds from f/D `lo` to `hi` cannot serve this
// dish; empty when it can.
std::string outside_range(const FeedDish& dish, double lo, double hi)
{
    double fd = sizing_f_over_D(dish);
    if (fd >= lo && fd <= hi)
        return "";
    std::ostringstream why;
    why << std::fixed << std::setprecision(2) << "f/D " << fd << (dish.offset ? " (the offset dish's equivalent)" : "")
        << " is outside its range, " << lo << " to " << hi;
    return why.str();
}

// `lit` means something only when `valid` is true, so test that first: a pattern that is not
// finite leaves it unset.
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

double pyramid_area(const PyramidDimensions& d) { return d.H_aperture * d.E_aperture; }
double disc_area(double dia) { return exact_pi * dia * dia / 4; }

// A horn's front, for its shadow: how wide it is at its widest, mm, and
// its area, mm^2.
struct Front {
    double across = 0, area = 0;
};
Front front_of(const PyramidDimensions& d) { return {std::max(d.H_aperture, d.E_aperture), pyramid_area(d)}; }
Front front_of(const ConeDimensions& d) { return {d.mouth_dia, disc_area(d.mouth_dia)}; }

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

// A horn as the sizers weigh it: lit on the dish net of its front's (and
// the struts') shadow, less `length` wavelengths of it at what a
// wavelength of horn must buy; -1 where it gives no pattern (`s` says).
template <typename Dimensions>
double weigh(const Dimensions& d, const HornNode* node, double length, const Sizing& at, Scored& s)
{
    s = score(horn_pattern(d, node), at.dish);
    if (!s.valid)
        return -1.0;
    Front front = front_of(d);
    return s.lit.aperture
               * kept_gain(at.dish, at.struts, s.analysis.pattern, s.analysis.focus_mm, front.across, front.area)
           - worth_per_wavelength * length;
}

// The best of the horns offered to it: the first that gives a pattern,
// then each that weighs more.
template <typename Dimensions>
struct BestHorn {
    Dimensions d;
    const HornNode* node = nullptr;
    Scored s;
    double weight = -1;

    void offer(const Dimensions& horn, const HornNode* n, double length, const Sizing& at)
    {
        Scored scored;
        double w = weigh(horn, n, length, at, scored);
        if (scored.valid && (!s.valid || w > weight)) {
            d = horn;
            node = n;
            s = std::move(scored);
            weight = w;
        }
    }
};

// Aperture efficiency at `freq_ratio` times the frequency, the phase
// centre where it is at the frequency.
template <typename Dimensions>
double off_frequency(Dimensions d, double freq_ratio, double focus_mm, const FeedDish& dish, const HornNode* node)
{
    d.wavelength /= freq_ratio;
    FeedAnalysis a = analyse_pattern(horn_pattern(d, node));
    return light_dish(a.pattern, focus_mm, dish).aperture;
}

// The candidate made of the horn `d` (its dimensions `h`, in `c`) that
// scored `s`: its pattern and lighting, its front, where its figures come
// from and its efficiency at -2 % and +2 %.
template <typename Dimensions>
void finish(Candidate& c, Dimensions& h, const Dimensions& d, const Scored& s, const HornNode* node, const Sizing& at)
{
    h = d;
    c.pattern = s.analysis.pattern;
    c.focus_mm = s.analysis.focus_mm;
    c.bw10_E = s.analysis.E.bw10;
    c.bw10_H = s.analysis.H.bw10;
    c.lit = s.lit;
    c.horn_node = node;
    if (node)
        c.model = FigureModel::corrected;
    c.across = front_of(h).across;
    c.low = off_frequency(h, 0.98, c.focus_mm, at.dish, node);
    c.high = off_frequency(h, 1.02, c.focus_mm, at.dish, node);
}

template <typename Dimensions>
void finish(Candidate& c, Dimensions& h, const BestHorn<Dimensions>& best, const std::string& none, const Sizing& at)
{
    if (!best.s.valid)
        c.cannot = none;
    else
        finish(c, h, best.d, best.s, best.node, at);
}

// A full-wave node's horn built for the wavelength on the candidate's
// guide (`h`), or none when its mouth is not wider than the guide.
std::optional<PyramidDimensions> at_node(const PyramidDimensions& h, const HornNode& n, bool inches)
{
    PyramidDimensions d = h;
    d.H_aperture = built(n.size[2] * h.wavelength, inches);
    d.E_aperture = built(n.size[3] * h.wavelength, inches);
    d.axial_length = built(n.size[4] * h.wavelength, inches);
    if (d.H_aperture <= d.H_wg || d.E_aperture <= d.E_wg)
        return std::nullopt;
    return d;
}
std::optional<ConeDimensions> at_node(const ConeDimensions& h, const HornNode& n, bool inches)
{
    ConeDimensions d = h;
    d.mouth_dia = built(n.size[1] * h.wavelength, inches);
    d.axial_length = built(n.size[2] * h.wavelength, inches);
    if (d.mouth_dia <= d.guide_dia)
        return std::nullopt;
    return d;
}

// The horns of the full-wave grid, each built for this wavelength on the
// candidate's guide: the one that lights the dish best net of its shadow,
// a wavelength of length worth 0.2 point as in the search without tables.
template <typename Dimensions>
void from_nodes(Candidate& c, Dimensions& h, HornFamily family, const std::string& none, const Sizing& at)
{
    BestHorn<Dimensions> best;
    for (const HornNode& n : shipped_horn_tables().nodes)
        if (n.family == family)
            if (std::optional<Dimensions> d = at_node(h, n, at.inches))
                best.offer(*d, &n, n.size.back(), at);
    finish(c, h, best, none, at);
}

// The searched horn `d` as built on the candidate's guide (`h`): its mouth
// and length rounded, the mouth never narrower than the guide.
PyramidDimensions as_built(PyramidDimensions h, const PyramidDimensions& d, bool inches)
{
    h.H_aperture = std::max(built(d.H_aperture, inches), h.H_wg);
    h.E_aperture = std::max(built(d.E_aperture, inches), h.E_wg);
    h.axial_length = built(d.axial_length, inches);
    return h;
}
ConeDimensions as_built(ConeDimensions h, const ConeDimensions& d, bool inches)
{
    h.mouth_dia = std::max(built(d.mouth_dia, inches), h.guide_dia);
    h.axial_length = built(d.axial_length, inches);
    return h;
}

// Without full-wave tables: the climb in wavelengths from `start`
// (`length` its coordinate of the horn's length) over the horns `horn`
// makes of a point, those `inside` the search's bounds, and the best as
// built.
template <typename Dimensions>
void climbed(Candidate& c, Dimensions& h, const std::vector<double>& start, std::size_t length,
             const std::function<Dimensions(const std::vector<double>&)>& horn,
             const std::function<bool(const std::vector<double>&)>& inside, const Sizing& at)
{
    auto value = [&](const std::vector<double>& x) {
        Scored s;
        return inside(x) ? weigh(horn(x), nullptr, x[length], at, s) : -1.0;
    };
    std::vector<double> x = best_climb(start, length, value);
    if (!inside(x)) {
        c.cannot = "no horn could be computed for it";
        return;
    }
    h = as_built(h, horn(x), at.inches);
    Scored s = score(horn_pattern(h, nullptr), at.dish);
    if (!s.valid) {
        c.cannot = "no horn could be computed for it";
        return;
    }
    finish(c, h, h, s, nullptr, at);
}

Candidate pyramidal(const Sizing& at)
{
    Candidate c = unsized(FeedKind::pyramidal, at);
    PyramidDimensions& h = c.pyramid;
    double l = h.wavelength = at.wavelength;
    if (at.guide.kind == Waveguide::circular) {
        c.cannot = "it needs a rectangular waveguide, and yours is circular";
        return c;
    }
    if (at.guide.kind == Waveguide::rectangular) {
        h.H_wg = at.guide.H;
        h.E_wg = at.guide.E;
    } else if (std::optional<StandardGuide> g = standard_guide(l)) {
        h.H_wg = g->H;
        h.E_wg = g->E;
    } else {
        c.cannot = no_standard_guide(l) + ": give yours with --guide-h and --guide-e";
        return c;
    }
    // The horn grows from a guide that carries TE10 and is at most 2
    // wavelengths across, whatever guide the table gave: its search and
    // its patterns then stay within their bounds in wavelengths.
    if (!(2 * h.H_wg > l && h.H_wg <= 2 * l && h.E_wg <= 2 * l)) {
        c.cannot = "no standard rectangular waveguide serves this frequency";
        return c;
    }
    if (shipped_horn_tables().has(HornFamily::pyramidal)) {
        from_nodes(c, h, HornFamily::pyramidal, "none of the horns checked by full wave fits this waveguide", at);
        return c;
    }
    double fd = sizing_f_over_D(at.dish);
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
    climbed<PyramidDimensions>(c, h, start, 2, horn, inside, at);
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

Candidate conical(const Sizing& at)
{
    Candidate c = unsized(FeedKind::conical, at);
    ConeDimensions& h = c.cone;
    double l = h.wavelength = at.wavelength;
    if (Status none = circular_guide(at.guide, l, at.inches, h.guide_dia)) {
        c.cannot = none->reason;
        return c;
    }
    if (shipped_horn_tables().has(HornFamily::conical)) {
        from_nodes(c, h, HornFamily::conical, "none of the cones checked by full wave is wider than this waveguide", at);
        return c;
    }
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
    double fd = sizing_f_over_D(at.dish);
    climbed<ConeDimensions>(c, h, {std::max(h.guide_dia / l + 0.05, 2.5 * fd - 0.2), 1.5}, 1, cone, inside, at);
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

Candidate dual_mode(const Sizing& at)
{
    Candidate c = unsized(FeedKind::dual_mode, at);
    ConeDimensions& h = c.cone;
    double l = h.wavelength = at.wavelength;
    c.cannot = outside_range(at.dish, dual_mode_least / dual_mode_mouth_per_fd, dual_mode_most / dual_mode_mouth_per_fd);
    if (!c.cannot.empty())
        return c;
    if (Status none = circular_guide(at.guide, l, at.inches, h.guide_dia)) {
        c.cannot = none->reason;
        return c;
    }
    BestHorn<ConeDimensions> best;
    for (double m = std::ceil(dual_mode_least * 100 + 0.5) / 100; m <= dual_mode_most; m += 0.02) {
        ConeDimensions d = h;
        d.mouth_dia = built(m * l, at.inches);
        if (d.mouth_dia > d.guide_dia && mode_state(TM11_cutoff_diameters, d.mouth_dia, l) == ModeState::carried
            && dual_mode_shape(d, at.inches))
            best.offer(d, nullptr, 0, at);
    }
    finish(c, h, best, "no dual-mode feed fits this waveguide", at);
    return c;
}

Candidate open_guide(const Sizing& at)
{
    Candidate c = unsized(FeedKind::open_guide, at);
    ConeDimensions& h = c.cone;
    double l = h.wavelength = at.wavelength;
    if (at.guide.kind == Waveguide::rectangular) {
        c.cannot = "it is a circular waveguide, and yours is rectangular";
        return c;
    }
    std::vector<double> sizes;
    if (at.guide.kind == Waveguide::circular)
        sizes.push_back(at.guide.dia);
    else
        // TE11 clear of its cut-off and TM01 cut off across the band.
        for (double d = 0.60; d <= 0.76 + 1e-9; d += 0.01)
            if (circular_guide_serves(built(d * l, at.inches), l)
                && (!nearest_node(shipped_horn_tables(), HornFamily::open_guide, {d})
                    || std::fabs(nearest_node(shipped_horn_tables(), HornFamily::open_guide, {d})->size[0] - d) < 0.006))
                sizes.push_back(built(d * l, at.inches));
    BestHorn<ConeDimensions> best;
    for (double dia : sizes) {
        ConeDimensions d = h;
        d.guide_dia = d.mouth_dia = dia;
        d.axial_length = l;
        best.offer(d, nearest_node(shipped_horn_tables(), HornFamily::open_guide, {dia / l}), 0, at);
    }
    finish(c, h, best, "no pattern could be computed for it", at);
    return c;
}

// The designs known only from their full-wave tables, the choke-ring and
// the scalar feeds: what each kind's tables give, and what is its own.
struct TableKind {
    FeedKind kind;
    const char* tables;  // what a program built without them lacks
    const char* design;  // one of its designs, where none can be computed
    // The f/D (an offset dish's equivalent) its designs are for, if bounded.
    std::optional<std::pair<double, double>> f_over_D;
};
void own(Candidate& c, const ChokeTable* t) { c.choke = t; }
double front_wavelengths(const ChokeDesign& d) { return d.ring_outside(); }
void own(Candidate& c, const ScalarTable* t) { c.scalar = t; }
double front_wavelengths(const ScalarDesign& d) { return d.outside(); }

// Where the design `t`, lit by `pattern`, lights this dish best: the
// focus, mm behind the mouth, where it lights the centre-fed dish of the
// sizing f/D best, and for an offset dish the best place around it in
// steps of 0.005 wavelength (the real reflector has its own best
// position, near the one of the centre-fed dish that subtends as much).
double best_focus(const FeedPattern& pattern, const ChokeCuts& cuts, const FeedDish& dish, double wavelength)
{
    double focus_mm = -choke_fit(choke_pattern(cuts), sizing_f_over_D(dish)).position * wavelength;
    if (!dish.offset)
        return focus_mm;
    double best = -1, around = focus_mm;
    for (int i = -40; i <= 40; ++i) {
        double focus = around + 0.005 * i * wavelength;
        double a = light_dish(pattern, focus, dish).aperture;
        if (a > best) {
            best = a;
            focus_mm = focus;
        }
    }
    return focus_mm;
}

// The best of a kind's table designs on this dish, or why none serves: a
// design's guide is its own (one given must match it to 2 %, and a design
// whose guide carries TM01 as well, as d080's 0.80 wavelength does, is
// left out, as every guide that carries a second mode is); each design lit
// where it lights the dish best and ranked by its figure less its front's
// shadow; never a blend of two designs, whose figures do not interpolate.
template <typename Table>
Candidate from_tables(const TableKind& kind, const std::vector<Table>& tables, const Sizing& at)
{
    // The notes in the units the lengths were typed in.
    const UnitSystem units = at.inches ? UnitSystem::english : UnitSystem::millimetres;
    const double l = at.wavelength;
    const Waveguide& guide = at.guide;
    Candidate c = unsized(kind.kind, at);
    c.model = FigureModel::table;
    if (tables.empty()) {
        c.cannot = std::string("this program was built without its ") + kind.tables;
        return c;
    }
    if (kind.f_over_D) {
        c.cannot = outside_range(at.dish, kind.f_over_D->first, kind.f_over_D->second);
        if (!c.cannot.empty())
            return c;
    }
    if (guide.kind == Waveguide::rectangular) {
        c.cannot = "it is a circular waveguide, and yours is rectangular";
        return c;
    }
    std::vector<double> sizes;  // the guides of the designs that serve, wavelengths
    const Table* best = nullptr;
    double best_net = -1;
    bool usable = false;
    for (const Table& t : tables) {
        const auto& d = t.design;
        if (!circular_guide_serves(d.D * l, l))
            continue;
        if (std::find(sizes.begin(), sizes.end(), d.D) == sizes.end())
            sizes.push_back(d.D);
        if (guide.kind == Waveguide::circular && std::fabs(guide.dia / l - d.D) > 0.02 * d.D)
            continue;
        usable = true;
        FeedPattern pattern = choke_pattern(*t.at(1.0), l);
        double focus_mm = best_focus(pattern, *t.at(1.0), at.dish, l);
        Lighting lit = light_dish(pattern, focus_mm, at.dish);
        double front = front_wavelengths(d) * l;
        double kept = kept_gain(at.dish, Struts{}, pattern, focus_mm, front, disc_area(front));
        if (std::isfinite(lit.aperture) && lit.aperture * kept > best_net) {
            best_net = lit.aperture * kept;
            best = &t;
            c.pattern = pattern;
            c.focus_mm = focus_mm;
            c.lit = lit;
        }
    }
    if (!usable) {
        std::ostringstream why;
        why.precision(3);
        why << "your waveguide is " << guide.dia / l << " wavelengths across; the checked designs need";
        std::sort(sizes.begin(), sizes.end());
        for (std::size_t i = 0; i < sizes.size(); ++i)
            why << (i == 0 ? " " : i + 1 == sizes.size() ? " or " : ", ") << sizes[i] << " ("
                << length_in(units, sizes[i] * l) << " " << unit_symbol(units) << ")";
        c.cannot = why.str();
        return c;
    }
    if (!best) {
        c.cannot = std::string("no ") + kind.design + " could be computed for it";
        return c;
    }
    own(c, best);
    const auto& design = best->design;
    c.across = front_wavelengths(design) * l;
    if (guide.kind == Waveguide::circular && std::fabs(guide.dia - design.D * l) >= 0.005) {
        std::ostringstream note;
        note << std::fixed << std::setprecision(at.inches ? 4 : 2) << "the " << kind_name(kind.kind)
             << " is built on its design's own guide, " << length_in(units, design.D * l) << " "
             << unit_symbol(units) << " inside, in place of the " << length_in(units, guide.dia) << " "
             << unit_symbol(units) << " given (within the 2 % the design allows, but its figures hold for its own)";
        c.note = note.str();
    }
    double peak = peak_power(c.pattern);
    auto bw = [&](const std::vector<Complex>& cut) {
        double half = half_width(cut_dB(cut, peak), c.pattern.step(), 10);
        return half < 0 ? -1 : 2 * half;
    };
    c.bw10_E = bw(c.pattern.E);
    c.bw10_H = bw(c.pattern.H);
    auto at_ratio = [&](double ratio) -> std::optional<double> {
        const ChokeCuts* cuts = best->at(ratio);
        if (!cuts)
            return std::nullopt;
        return light_dish(choke_pattern(*cuts, l), c.focus_mm, at.dish).aperture;
    };
    c.low = at_ratio(0.98);
    c.high = at_ratio(1.02);
    return c;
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
    const Sizing at{dish, wavelength, guide, inches, struts};
    std::vector<Candidate> all = {
        pyramidal(at),
        conical(at),
        dual_mode(at),
        open_guide(at),
        from_tables(TableKind{FeedKind::choke, "choke tables", "choke design", std::nullopt}, chokes, at),
        from_tables(TableKind{FeedKind::scalar, "scalar feed tables", "scalar design",
                              std::make_pair(scalar_least_f_over_D, scalar_most_f_over_D)},
                    scalars ? *scalars : shipped_scalars(), at)};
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
