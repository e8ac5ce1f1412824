/*
 * Turns the analysed full-wave run into text: a table with the full wave in one column and its
 * reference in the other, further sections for an offset dish and for a launcher, and the titles
 * of the plot. Numbers pass through one formatter, so a value that is not finite shows as a dash,
 * as does the column of a reference that was not given. The figures of patterns and dishes arrive
 * already computed; what is worked out here is mostly conversion to dB, degrees, percent or
 * wavelengths. The 20 dB band is the exception: it is searched for in the sweep's samples and
 * interpolated at its edges.
 */
#include "fullwave/simulate_report.h"

#include "feeds/ring_feed_reflection.h"

#include "antenna/constants.h"
#include "console/console.h"
#include "console/units.h"
#include "pattern/dish_efficiency.h"

#include <cmath>
#include <cstdio>
#include <functional>
#include <sstream>

namespace {

// Values that would round to zero are replaced by 0.0 first, so that no "-0.0" is printed: with
// one decimal the limit is 0.05, and -0.04 gives "0.0" while -0.06 gives "-0.1".
std::string fixed(double v, int decimals)
{
    if (!std::isfinite(v))
        return "-";
    char text[40];
    std::snprintf(text, sizeof text, "%.*f", decimals, std::fabs(v) < 0.5 * std::pow(10.0, -decimals) ? 0.0 : v);
    return text;
}

// The width is in radians; a negative one is no angle but the mark of a beam that never falls to
// the level asked, so it must be caught before the conversion.
std::string beam(double width)
{
    return width < 0 ? "over 360" : fixed(width * crad, 1);
}

// The name's field is 46 characters, which the E-plane and H-plane phase centre rows fill exactly;
// a longer name would push both figures out of their columns.
void row(std::ostream& os, const std::string& name, const std::string& full, const std::string& model)
{
    char text[160];
    std::snprintf(text, sizeof text, "%-46s %10s %10s\n", name.c_str(), full.c_str(), model.c_str());
    os << text;
}

}  // namespace

std::string millions(std::size_t cells)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.2f M", static_cast<double>(cells) / 1e6);
    return text;
}

// `aperture` is whichever reference applies, so for a tabled feed it holds the table's analysis.
// It and `aperture_dish` may be null, independently of each other, and a null `full_dish` ends the
// report after the |S11| row.
void write_simulate_summary(const SimulateDesign& d, const SimulateRequest& r, const FullWaveModel& model,
                            const FullWaveResult& result, const FeedAnalysis& full, const FeedAnalysis* aperture,
                            const DishReport* full_dish, const DishReport* aperture_dish)
{
    // The reference's column: "-" where there is no reference.
    auto ref = [aperture](const std::function<std::string(const FeedAnalysis&)>& show) {
        // The row's formatter is called only when there is a reference, so the lambdas below can
        // use their argument without a test of their own.
        return aperture ? show(*aperture) : std::string("-");
    };
    const char* reference = d.tabled() ? "table" : "aperture";
    Console& con = console();
    std::ostream& os = con.out;
    const FeedGeometry& g = d.geometry;
    // In the template's own units, whatever the menu's are.
    const UnitSystem shown = d.inches ? UnitSystem::english : UnitSystem::millimetres;
    // Lengths are held in mm throughout; only the printing converts them.
    auto length = [shown](double mm) { return shown_length(mm, shown); };
    con.digits(5);
    if (d.choke)
        os << "\nFULL-WAVE CHECK OF CHOKE-RING FEED " << d.choke->design.name << " FOR " << d.freq << " MHz\n\n";
    else if (d.scalar)
        os << "\nFULL-WAVE CHECK OF SCALAR FEED " << d.scalar->design.name << " FOR " << d.freq << " MHz\n\n";
    else
        os << "\nFULL-WAVE CHECK OF " << (g.pyramidal() ? "PYRAMIDAL" : r.dual_mode ? "DUAL-MODE CONICAL" : "CONICAL")
           << " HORN FOR " << d.freq << " MHz\n\n";
    con.digits(4);
    if (d.choke)
        os << "Circular waveguide " << length(g.guide_dia) << ", ring inside " << length(g.ring_inside_dia)
           << ", depth " << length(g.ring_depth) << ", set back " << length(g.ring_setback)
           << " (the program's table: full model at lambda/55)\n";
    else if (d.scalar)
        os << "Circular waveguide " << length(g.guide_dia) << ", mouth " << length(g.mouth_dia) << ", cone "
           << length(g.axial_length) << ", " << g.ring_count << " rings " << length(g.ring_gap) << " wide, depth "
           << length(g.ring_depth) << ", set back " << length(g.ring_setback)
           << " (the program's table: full model at lambda/55)\n";
    else if (g.pyramidal())
        os << "Waveguide " << length(g.H_wg) << " x " << length(g.E_wg) << ", mouth "
           << length(g.H_aperture) << " x " << length(g.E_aperture) << ", axial length "
           << length(g.axial_length) << "\n";
    else
        os << "Circular waveguide " << length(g.guide_dia) << ", mouth " << length(g.mouth_dia)
           << ", axial length " << length(g.axial_length) << "\n";
    if (g.straight_length > 0)
        os << "Straight section after the cone = " << length(g.straight_length) << "\n";
    os << "openEMS: " << mesh_name(r.mesh) << " mesh (lambda/" << cells_per_wavelength(r.mesh)
       << "), " << (model.launcher ? "half" : "quarter") << " model of " << millions(result.cells) << " cells, walls "
       << fixed(model.wall, 2) << " mm thick, ";
    // The launcher is asked about first because a tabled feed can carry one too, and its wave then
    // enters by the coax. The distances are differences along z, which grows towards the mouth,
    // with the mouth itself at 0: an excitation at z = -30 prints as 30.0 mm behind the mouth.
    if (model.launcher)
        os << "fed by its launcher's coax " << fixed(model.z_throat - model.coax.z, 1) << " mm behind the throat\n\n";
    else if (d.tabled() && g.launch > 0)
        // As the template builds it.
        os << "TE11 launched at the probe " << fixed(-model.port.z_excite, 1) << " mm behind the mouth, the tube closed "
           << fixed(g.tube_closed - g.wall, 1) << " mm behind it\n\n";
    else
        os << (g.pyramidal() ? "TE10" : "TE11") << " port " << fixed(model.z_throat - model.port.z_measure, 1)
           << " mm behind the throat\n\n";
    row(os, "", "full wave", reference);
    row(os, "Directivity, dBi", fixed(full.directivity_dBi, 2),
        ref([](const FeedAnalysis& a) { return fixed(a.directivity_dBi, 2); }));
    // A choke feed for a deep dish has its beam's maximum off the axis.
    auto peak = [](const FeedAnalysis& a) {
        // The directivity is the one on the axis, the pattern's first sample, so it is raised by
        // the ratio of the peak power to the power there: a peak of twice the axial power adds
        // 3.01 dB, and a beam with its maximum on the axis adds nothing.
        return a.directivity_dBi + 10 * std::log10(peak_power(a.pattern) / std::norm(a.pattern.E[0]));
    };
    row(os, "Peak directivity, dBi", fixed(peak(full), 2), ref([&](const FeedAnalysis& a) { return fixed(peak(a), 2); }));
    // Pointers to members let one loop print the same two rows for each cut, from the full wave
    // and from the reference alike.
    const struct {
        const char* name;
        PlaneFigures FeedAnalysis::*plane;
    } planes[] = {{"E-plane", &FeedAnalysis::E}, {"H-plane", &FeedAnalysis::H}, {"45 degrees", &FeedAnalysis::D45}};
    for (const auto& p : planes) {
        row(os, std::string(p.name) + " -3 dB beamwidth, degrees", beam((full.*p.plane).bw3),
            ref([&](const FeedAnalysis& a) { return beam((a.*p.plane).bw3); }));
        row(os, std::string(p.name) + " -10 dB beamwidth, degrees", beam((full.*p.plane).bw10),
            ref([&](const FeedAnalysis& a) { return beam((a.*p.plane).bw10); }));
    }
    double lam = g.wavelength;
    row(os, "E-plane phase centre, wavelengths inside mouth", fixed(full.E.phase_centre_mm / lam, 2),
        ref([&](const FeedAnalysis& a) { return fixed(a.E.phase_centre_mm / lam, 2); }));
    row(os, "H-plane phase centre, wavelengths inside mouth", fixed(full.H.phase_centre_mm / lam, 2),
        ref([&](const FeedAnalysis& a) { return fixed(a.H.phase_centre_mm / lam, 2); }));
    // The aperture model radiates nothing straight back.
    row(os, "Back radiation at 180 degrees, dB below peak", fixed(full.D45_dB.back(), 1),
        d.tabled() ? ref([](const FeedAnalysis& a) { return fixed(a.D45_dB.back(), 1); }) : "none");
    // An amplitude, hence 20 log10: 0.1 gives -20.0 dB. An exact zero would give minus infinity,
    // which prints as a dash.
    double s11 = std::abs(s11_at(result, model.frequency));
    row(os, model.launcher ? "|S11| at the launcher's coax, dB" : "|S11| at the waveguide port, dB",
        fixed(20 * std::log10(s11), 1), "-");
    if (!full_dish)
        return;
    const DishReport& f = *full_dish;
    auto dish_ref = [aperture_dish](const std::function<std::string(const DishReport&)>& show) {
        return aperture_dish ? show(*aperture_dish) : std::string("-");
    };
    os << "\nCentre-fed dish with f/D = " << fixed(f.f_over_D, 3)
       << ", each pattern's phase centre at the focus (edge at " << fixed(f.dish.edge_angle * crad, 1)
       << " degrees)\n";
    // This comes from the feed's analysis and not from its dish report, so it goes through `ref`:
    // the reference's figure shows even when `aperture_dish` is null.
    row(os, "Feed's phase centre, wavelengths inside mouth", fixed(full.focus_mm / lam, 2),
        ref([&](const FeedAnalysis& a) { return fixed(a.focus_mm / lam, 2); }));
    row(os, "Edge taper E-plane, dB", fixed(f.taper_E_dB, 1), dish_ref([](const DishReport& a) { return fixed(a.taper_E_dB, 1); }));
    row(os, "Edge taper H-plane, dB", fixed(f.taper_H_dB, 1), dish_ref([](const DishReport& a) { return fixed(a.taper_H_dB, 1); }));
    // Efficiencies are held as fractions and printed as percent: 0.755 becomes 75.5.
    row(os, "Spillover efficiency, %", fixed(100 * f.dish.spillover, 1),
        dish_ref([](const DishReport& a) { return fixed(100 * a.dish.spillover, 1); }));
    row(os, "Illumination efficiency, %", fixed(100 * f.dish.illumination(), 1),
        dish_ref([](const DishReport& a) { return fixed(100 * a.dish.illumination(), 1); }));
    row(os, "Aperture efficiency, %", fixed(100 * f.dish.aperture, 1),
        dish_ref([](const DishReport& a) { return fixed(100 * a.dish.aperture, 1); }));
    // Both columns use the same diameter and wavelength, so the two gains differ only through the
    // aperture efficiencies.
    if (r.diameter)
        row(os, "Gain of a dish of " + fixed(*r.diameter, 0) + " mm, dBi",
            fixed(dish_gain_dBi(f.dish.aperture, *r.diameter, lam), 2),
            dish_ref([&](const DishReport& a) { return fixed(dish_gain_dBi(a.dish.aperture, *r.diameter, lam), 2); }));
    row(os, "Best f/D (" + fixed(best_fd_from, 2) + " to " + fixed(best_fd_to, 0) + ")", fixed(f.best.f_over_D, 3),
        dish_ref([](const DishReport& a) { return fixed(a.best.f_over_D, 3); }));
    row(os, "Aperture efficiency at the best f/D, %", fixed(100 * f.best.dish.aperture, 1),
        dish_ref([](const DishReport& a) { return fixed(100 * a.best.dish.aperture, 1); }));
}

// `a` is the reference's report and may be null; the geometry in the heading is taken from the
// full wave's report `f`.
void write_simulate_offset(const SimulateRequest& r, const OffsetReport& f, const OffsetReport* a)
{
    std::ostream& os = console().out;
    os << "\nOffset dish: focal length " << fixed(f.dish.focal, 1) << " mm, projected aperture " << fixed(f.dish.width, 1)
       << " mm, clearance " << fixed(f.dish.clearance, 1) << " mm; the feed aimed " << fixed(f.aim * crad, 1)
       << " degrees from the axis" << (r.aim ? "" : " (the rim's bisector)") << ", each pattern's phase centre at the "
       << "focus\n";
    // Picks one field of the reference's result by member pointer. The scale of 100 makes a
    // percentage of a fraction, and 1 leaves the gain in dBi as it is.
    auto ref = [&](double OffsetIllumination::*field, double scale, int decimals) {
        return a ? fixed(scale * (a->result.*field), decimals) : std::string("-");
    };
    row(os, "Spillover efficiency, %", fixed(100 * f.result.spillover, 1), ref(&OffsetIllumination::spillover, 100, 1));
    row(os, "Cross-polar efficiency, %", fixed(100 * f.result.cross_polar, 1),
        ref(&OffsetIllumination::cross_polar, 100, 1));
    row(os, "Illumination efficiency, %", fixed(100 * f.result.illumination, 1),
        ref(&OffsetIllumination::illumination, 100, 1));
    row(os, "Aperture efficiency, %", fixed(100 * f.result.aperture, 1), ref(&OffsetIllumination::aperture, 100, 1));
    row(os, "Gain of the dish, dBi", fixed(f.result.gain_dBi, 2), ref(&OffsetIllumination::gain_dBi, 1, 2));
}

// The title is returned and the subtitle overwritten, so the caller gets both from one call.
std::string simulate_plot_title(const SimulateDesign& d, const SimulateRequest& r, std::string& subtitle)
{
    const FeedGeometry& g = d.geometry;
    std::ostringstream title, sub;
    // Five significant digits, not decimals: 10368.2 MHz appears as 10368.
    title.precision(5);
    title << "Full-wave check: " << (d.choke    ? "choke-ring feed " + d.choke->design.name + " for"
                                     : d.scalar ? "scalar feed " + d.scalar->design.name + " for"
                                     : g.pyramidal() ? std::string("pyramidal horn for") : r.dual_mode ? "dual-mode conical horn for"
                                     : std::string("conical horn for"))
          << " " << d.freq << " MHz";
    sub << "openEMS, " << mesh_name(r.mesh) << " mesh (heavy lines) against "
        << (d.tabled() ? "the program's table" : "the aperture model") << " (thin lines)";
    subtitle = sub.str();
    return title.str();
}

// Finds the sample nearest the centre, walks outwards from it while the samples stay at or under
// -20 dB, then interpolates each edge. The frequencies must be in ascending order and the two
// vectors of equal length. An empty sweep gives no band.
std::optional<std::pair<double, double>> band_20dB(const std::vector<double>& freq, const std::vector<double>& s11_dB,
                                                   double centre, bool& at_ends)
{
    at_ends = false;
    if (freq.empty())
        return std::nullopt;
    std::size_t mid = 0;
    // The strict comparison keeps the lower of two equally near samples: for 10350 between 10300
    // and 10400, it is 10300.
    for (std::size_t i = 1; i < freq.size(); ++i)
        if (std::fabs(freq[i] - centre) < std::fabs(freq[mid] - centre))
            mid = i;
    const double limit = -20;
    // Written as a negation so that a NaN at the centre also counts as no band.
    if (!(s11_dB[mid] <= limit))
        return std::nullopt;
    // The crossing between two samples, straight in dB.
    auto cross = [&](std::size_t in, std::size_t out) {
        // `in` is at or under the limit and `out` above it, so for finite samples the divisor is
        // positive and t lies from 0 up to 1. With -24 dB at 10300 and -16 dB at 10400, t = 4 / 8
        // and the edge is at 10350.
        double t = (limit - s11_dB[in]) / (s11_dB[out] - s11_dB[in]);
        return freq[in] + t * (freq[out] - freq[in]);
    };
    // The walk stops at the first sample above the limit on each side, so another dip beyond it is
    // not joined to this band.
    std::size_t lo = mid, hi = mid;
    while (lo > 0 && s11_dB[lo - 1] <= limit)
        --lo;
    while (hi + 1 < freq.size() && s11_dB[hi + 1] <= limit)
        ++hi;
    // At the end of the sweep there is no outer sample to interpolate to, so the end's own
    // frequency stands as the edge; reaching either end sets `at_ends`.
    double f_lo = lo > 0 ? cross(lo, lo - 1) : freq.front();
    double f_hi = hi + 1 < freq.size() ? cross(hi, hi + 1) : freq.back();
    at_ends = lo == 0 || hi + 1 == freq.size();
    return std::make_pair(f_lo, f_hi);
}

void write_simulate_launcher(const SimulateDesign& d, const FullWaveModel& model, const FullWaveResult& result)
{
    // The design's launcher gives the dimensions and the tables' figures, the model's shows that
    // it was built in; without both nothing is printed.
    if (!d.launcher || !model.launcher)
        return;
    const Launcher& l = *d.launcher;
    // As the launcher's own report gives them, in the template's units.
    auto length = [&d](double mm) { return d.inches ? fixed(mm / 25.4, 3) + " in" : fixed(mm, 2) + " mm"; };
    Console& con = console();
    std::ostream& os = con.out;
    con.digits(4);
    os << "\nLauncher modelled (" << l.connector << ", the launcher tables' design for this guide):\n"
       << "  probe (pin " << length(l.pin) << ") " << length(l.probe_length) << " long from the inside wall, its axis "
       << length(l.from_short) << " from the short; PTFE " << length(l.hole) << " flush with the wall\n\n";
    os << "     MHz   |S11| full wave, dB   return loss, dB\n";
    // Filled in step, in MHz and dB, as band_20dB needs them; the run gives its frequencies in Hz.
    std::vector<double> freq, dB;
    for (std::size_t i = 0; i < result.s11.size(); ++i) {
        double mhz = result.s11_frequency[i] / 1e6;
        double v = 20 * std::log10(std::abs(result.s11[i]));
        freq.push_back(mhz);
        dB.push_back(v);
        char text[80];
        std::snprintf(text, sizeof text, "%8.0f   %19s   %15s\n", mhz, fixed(v, 1).c_str(), fixed(-v, 1).c_str());
        os << text;
    }
    bool at_ends = false;
    auto band = band_20dB(freq, dB, model.frequency / 1e6, at_ends);
    char text[160];
    if (band)
        std::snprintf(text, sizeof text, "20 dB or better, full wave: %.0f to %.0f MHz%s\n", band->first, band->second,
                      at_ends ? " (or more: the sweep ends there)" : "");
    else
        std::snprintf(text, sizeof text, "20 dB or better, full wave: not at %.0f MHz\n", model.frequency / 1e6);
    os << "\n" << text;
    // The tables' band is printed only when both of its edges are known.
    if (l.band_lo && l.band_hi)
        std::snprintf(text, sizeof text, "The tables: %.1f dB at the centre, 20 dB or better from %.0f to %.0f MHz\n",
                      l.return_loss, *l.band_lo, *l.band_hi);
    else
        std::snprintf(text, sizeof text, "The tables: %.1f dB at the centre\n", l.return_loss);
    os << text;
    // The launcher's tables are into a matched guide; a ring feed's mouth
    // reflects too, and the whole model sees both.
    std::optional<double> mouth = d.choke ? ring_feed_reflection("choke", d.choke->design.name)
                                : d.scalar ? ring_feed_reflection("scalar", d.scalar->design.name)
                                           : std::nullopt;
    if (mouth) {
        // The launcher's and the mouth's reflections can add or cancel according to their phases,
        // so the result is a range and not one figure. A best case of 40 dB or more is printed as
        // "over 40".
        ReturnLossRange at = connector_return_loss(l.return_loss, *mouth);
        os << "With the design's own mouth reflection (" << fixed(*mouth, 1) << " dB, its full-wave check): "
           << fixed(at.worst, 1) << " to " << (at.best >= 40 ? std::string("over 40") : fixed(at.best, 1))
           << " dB at the centre\n";
    }
}
