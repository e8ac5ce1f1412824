/*
 * Condenses a sampled feed pattern into beamwidths, directivity and a phase centre, then judges
 * the feed in a dish. analyse_pattern() must come first, because analyse_dish() takes both the
 * pattern and the focus from its result. The dish step builds the running integrals once and uses
 * them for the requested f/D, the best one and the plotted sweep. The finite() checks let a caller
 * test a whole result for infinities and NaN.
 */
#include "pattern/feed_analysis.h"
#include "antenna/exact_pi.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

// A null cut means that only power is known, as for the 45 degree plane, and leaves the phase
// centre at 0.
PlaneFigures plane(const std::vector<double>& dB, const std::vector<Complex>* cut, const FeedPattern& p)
{
    PlaneFigures f;
    double h3 = half_width(dB, p.step(), 3);
    double h10 = half_width(dB, p.step(), 10);
    // The negative "never reached" mark is passed on as -1 rather than doubled like an angle.
    f.bw3 = h3 < 0 ? -1 : 2 * h3;
    f.bw10 = h10 < 0 ? -1 : 2 * h10;
    if (cut) {
        // Over the -10 dB beam, or the forward half-space where the beam
        // is wider than that.
        double range = (h10 < 0 || h10 > exact_pi / 2) ? exact_pi / 2 : h10;
        f.phase_centre_mm = phase_centre(*cut, p.step(), range, p.wavelength);
    }
    return f;
}

// A cut's level at psi below its level on the axis, dB (negative).
double level_below_axis(const std::vector<Complex>& cut, double step, double psi)
{
    // Referred to this cut's own axis sample, unlike the cuts in FeedAnalysis, which share the
    // peak of all three planes.
    std::vector<double> dB = cut_dB(cut, std::norm(cut[0]));
    return level_at(dB, step, psi);
}

bool finite_all(std::initializer_list<double> values)
{
    return std::all_of(values.begin(), values.end(), [](double v) { return std::isfinite(v); });
}

bool finite_dish(const DishIllumination& d)
{
    return finite_all({d.edge_angle, d.spillover, d.aperture, d.illumination()});
}

}  // namespace

FeedAnalysis analyse_feed(const Aperture& aperture, double wavelength)
{
    return analyse_pattern(sample_pattern(aperture, wavelength));
}

FeedAnalysis analyse_pattern(FeedPattern pattern)
{
    FeedAnalysis a;
    a.pattern = std::move(pattern);
    // The parameter has been moved from, so everything below must read the pattern through this
    // reference.
    const FeedPattern& p = a.pattern;
    // One peak for all three cuts keeps their levels comparable.
    double peak = peak_power(p);
    a.E_dB = cut_dB(p.E, peak);
    a.H_dB = cut_dB(p.H, peak);
    a.D45_dB = cut_dB(p.D45, peak);
    a.directivity_dBi = 10 * std::log10(directivity(p));
    a.E = plane(a.E_dB, &p.E, p);
    a.H = plane(a.H_dB, &p.H, p);
    a.D45 = plane(a.D45_dB, nullptr, p);
    // Phase centres of 10 mm and 20 mm put the focus at 15 mm. Both planes must be done before
    // this.
    a.focus_mm = 0.5 * (a.E.phase_centre_mm + a.H.phase_centre_mm);
    return a;
}

DishReport analyse_dish(const FeedAnalysis& feed, double f_over_D)
{
    DishReport r;
    const FeedPattern& p = feed.pattern;
    DishEfficiency dish(p, feed.focus_mm);
    r.f_over_D = f_over_D;
    r.dish = dish.at(f_over_D);
    double psi0 = r.dish.edge_angle;
    r.space_attenuation_dB = space_attenuation_dB(psi0);
    r.feed_E_dB = level_below_axis(p.E, p.step(), psi0);
    r.feed_H_dB = level_below_axis(p.H, p.step(), psi0);
    // The feed level is negative, so subtracting it adds to the taper: at f/D 0.25, 6.02 dB of
    // spreading and a feed level of -10 dB make 16.02 dB.
    r.taper_E_dB = r.space_attenuation_dB - r.feed_E_dB;
    r.taper_H_dB = r.space_attenuation_dB - r.feed_H_dB;
    r.best = best_f_over_D(dish, best_fd_from, best_fd_to);
    // The sweep always takes in the requested f/D: 0.2 lowers the start to 0.2. At the other end,
    // a best f/D of 2.8 would ask for 3.36 and is held to 3.
    double lo = std::min(0.25, f_over_D);
    // A best f/D beyond 1.2 is shown with a little of the fall after it.
    double hi = std::max({1.2, f_over_D, std::min(best_fd_to, 1.2 * r.best.f_over_D)});
    const int points = 200;
    // Both ends are included, which makes 201 points.
    for (int i = 0; i <= points; ++i) {
        double fd = lo + (hi - lo) * i / points;
        r.sweep.push_back(SweepPoint{fd, dish.at(fd)});
    }
    return r;
}

double dish_gain_dBi(double aperture_efficiency, double diameter, double wavelength)
{
    double circumference = exact_pi * diameter / wavelength;
    // Equals 10 log10 of efficiency times circumference squared. For 1000 mm at a 30 mm wavelength
    // and efficiency 0.6, 40.40 - 2.22 gives 38.18 dBi. An efficiency of 0 gives minus infinity.
    return 10 * std::log10(aperture_efficiency) + 20 * std::log10(circumference);
}

bool finite(const FeedAnalysis& f)
{
    auto finite_plane = [](const PlaneFigures& p) { return finite_all({p.bw3, p.bw10, p.phase_centre_mm}); };
    auto finite_cut = [](const std::vector<double>& v) {
        return std::all_of(v.begin(), v.end(), [](double x) { return std::isfinite(x); });
    };
    return finite_all({f.directivity_dBi, f.focus_mm}) && finite_plane(f.E) && finite_plane(f.H)
           && finite_plane(f.D45) && finite_cut(f.E_dB) && finite_cut(f.H_dB) && finite_cut(f.D45_dB);
}

bool finite(const DishReport& d)
{
    if (!finite_all({d.f_over_D, d.space_attenuation_dB, d.taper_E_dB, d.taper_H_dB, d.feed_E_dB, d.feed_H_dB,
                     d.best.f_over_D})
        || !finite_dish(d.dish) || !finite_dish(d.best.dish))
        return false;
    // Each point's illumination ratio is tested too, besides its stored figures.
    return std::all_of(d.sweep.begin(), d.sweep.end(), [](const SweepPoint& s) { return finite_dish(s.dish); });
}
