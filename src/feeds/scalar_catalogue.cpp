#include "feeds/scalar_catalogue.h"

#include "antenna/constants.h"
#include "antenna/exact_pi.h"
#include "console/units.h"
#include "feeds/blockage.h"
#include "feeds/embedded_files.h"
#include "feeds/standard_guides.h"

#include <algorithm>
#include <cmath>
#include <iomanip>
#include <sstream>

namespace {

struct ShippedScalars {
    std::vector<ScalarTable> tables;
    std::vector<std::string> refused;
};

ShippedScalars read_shipped_scalars()
{
    ShippedScalars s;
    for (const EmbeddedFile& f : shipped_scalar_tables()) {
        ScalarTable table;
        if (Status refused = read_scalar_table(f.name, f.text, table))
            s.refused.push_back(std::string(f.name) + ": " + refused->reason);
        else
            s.tables.push_back(std::move(table));
    }
    return s;
}

// The focus, mm behind the mouth, where the design lights this dish best:
// for an offset dish searched around the best place on the centre-fed dish
// that subtends as much, in steps of 0.005 wavelength.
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

}  // namespace

const std::vector<ScalarTable>& shipped_scalars(std::vector<std::string>* problems)
{
    static const ShippedScalars shipped = read_shipped_scalars();
    if (problems)
        *problems = shipped.refused;
    return shipped.tables;
}

Candidate scalar_candidate(const FeedDish& dish, double wavelength, const Waveguide& guide,
                           const std::vector<ScalarTable>& tables, bool inches)
{
    const UnitSystem system = inches ? UnitSystem::english : UnitSystem::millimetres;
    Candidate cand;
    cand.kind = FeedKind::scalar;
    cand.wavelength = wavelength;
    double fd = sizing_f_over_D(dish);
    std::ostringstream why;
    why << std::fixed << std::setprecision(2);
    if (tables.empty()) {
        cand.cannot = "this program was built without its scalar feed tables";
        return cand;
    }
    if (!(fd >= scalar_least_f_over_D && fd <= scalar_most_f_over_D)) {
        why << "f/D " << fd << (dish.offset ? " (the offset dish's equivalent)" : "") << " is outside its range, "
            << scalar_least_f_over_D << " to " << scalar_most_f_over_D;
        cand.cannot = why.str();
        return cand;
    }
    if (guide.kind == Waveguide::rectangular) {
        cand.cannot = "it is a circular waveguide, and yours is rectangular";
        return cand;
    }
    const ScalarTable* own = nullptr;
    double best_net = -1;
    for (const ScalarTable& t : tables) {
        const ScalarDesign& d = t.design;
        // Each design's guide is its own: one given must match it to 2 %,
        // and a guide that carries a second mode is left out.
        if ((guide.kind == Waveguide::circular && std::fabs(guide.dia / wavelength - d.D) > 0.02 * d.D)
            || !circular_guide_serves(d.D * wavelength, wavelength))
            continue;
        FeedPattern pattern = choke_pattern(*t.at(1.0), wavelength);
        double focus_mm = best_focus(pattern, *t.at(1.0), dish, wavelength);
        Lighting lit = light_dish(pattern, focus_mm, dish);
        double front = d.outside() * wavelength;
        double kept = dish.offset ? offset_blockage(dish, front, focus_mm, dish.aim ? *dish.aim : rim_view(dish).aim())
                                  : centre_fed_blockage(pattern, focus_mm, dish.f_over_D, dish.diameter,
                                                        exact_pi * front * front / 4, Struts{});
        if (std::isfinite(lit.aperture) && lit.aperture * kept > best_net) {
            best_net = lit.aperture * kept;
            own = &t;
            cand.pattern = pattern;
            cand.focus_mm = focus_mm;
            cand.lit = lit;
        }
    }
    if (!own) {
        std::ostringstream need;
        need.precision(3);
        need << "your waveguide is " << guide.dia / wavelength << " wavelengths across; the checked designs need";
        std::vector<double> sizes;
        for (const ScalarTable& t : tables)
            if (std::find(sizes.begin(), sizes.end(), t.design.D) == sizes.end())
                sizes.push_back(t.design.D);
        std::sort(sizes.begin(), sizes.end());
        for (std::size_t i = 0; i < sizes.size(); ++i)
            need << (i == 0 ? " " : i + 1 == sizes.size() ? " or " : ", ") << sizes[i] << " ("
                << length_in(system, sizes[i] * wavelength) << " " << unit_symbol(system) << ")";
        cand.cannot = need.str();
        return cand;
    }
    cand.scalar = own;
    cand.model = FigureModel::table;
    cand.across = own->design.outside() * wavelength;
    if (guide.kind == Waveguide::circular && std::fabs(guide.dia - own->design.D * wavelength) >= 0.005) {
        std::ostringstream note;
        note << std::fixed << std::setprecision(inches ? 4 : 2) << "the scalar feed is built on its design's own guide, "
             << length_in(system, own->design.D * wavelength) << " " << unit_symbol(system) << " inside, in place of the "
             << length_in(system, guide.dia) << " " << unit_symbol(system)
             << " given (within the 2 % the design allows, but its figures hold for its own)";
        cand.note = note.str();
    }
    double peak = peak_power(cand.pattern);
    auto bw = [&](const std::vector<Complex>& cut) {
        double h = half_width(cut_dB(cut, peak), cand.pattern.step(), 10);
        return h < 0 ? -1 : 2 * h;
    };
    cand.bw10_E = bw(cand.pattern.E);
    cand.bw10_H = bw(cand.pattern.H);
    auto at = [&](double ratio) {
        const ChokeCuts* cuts = own->at(ratio);
        return cuts ? light_dish(choke_pattern(*cuts, wavelength), cand.focus_mm, dish).aperture : NAN;
    };
    cand.low = at(0.98);
    cand.high = at(1.02);
    return cand;
}

BuiltFeed built_scalar(const ScalarDesign& design, double freq)
{
    double lam = c / (freq * 1000.0);
    BuiltFeed f;
    f.kind = FeedKind::scalar;
    f.freq = freq;
    f.guide_dia = design.D * lam;
    f.mouth_dia = design.M * lam;
    f.axial_length = design.L * lam;
    f.ring_count = design.rings;
    f.ring_gap = design.w * lam;
    f.ring_wall = design.wall * lam;
    f.ring_depth = design.h * lam;
    f.ring_setback = design.s * lam;
    return f;
}
