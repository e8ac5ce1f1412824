#include "fullwave/simulate_input.h"

#include "antenna/circular_guide.h"
#include "antenna/constants.h"
#include "conical/dual_mode.h"
#include "console/files.h"
#include "console/option_words.h"
#include "feeds/choke_catalogue.h"
#include "feeds/choke_template.h"
#include "pattern/horn_aperture.h"
#include "postscript/template_reader.h"
#include "print/file_marks.h"

#include <cmath>
#include <fstream>
#include <memory>
#include <sstream>

namespace {

// A template file larger than this is none of the program's.
constexpr std::size_t largest_template = 8u << 20;
// About 100 bytes a cell in the engine: 40 M cells take 4 GB.
constexpr double largest_model = 40e6;

SimulateRefusal usage(const std::string& why) { return simulate_usage_refusal(why); }
SimulateRefusal data(const std::string& why) { return simulate_data_refusal(why); }

// The choke-ring template's title line: "% Template for choke-ring feed
// NAME for 10368 MHz"; the design is the built-in one of that name.
const ChokeTable* choke_of(const std::string& text, double& freq)
{
    const std::string key = "% Template for choke-ring feed ";
    std::istringstream in(text);
    std::string line;
    for (int i = 0; i < 20 && std::getline(in, line); ++i) {
        if (line.rfind(key, 0) != 0)
            continue;
        auto for_at = line.rfind(" for ");
        if (for_at == std::string::npos || for_at < key.size())
            return nullptr;
        std::string name = line.substr(key.size(), for_at - key.size());
        char* end = nullptr;
        if (!in_range_number(line.c_str() + for_at + 5, end, freq) || std::string(end).rfind(" MHz", 0) != 0)
            return nullptr;
        for (const ChokeTable& t : shipped_chokes())
            if (t.design.name == name)
                return &t;
        return nullptr;
    }
    return nullptr;
}

// The sheet that the choke-ring template's parts are cut from, as its
// comment gives it: "% Cut the parts from sheet 1.45 mm thick; ..." (or
// in inches); none in a template that does not say.
std::optional<double> sheet_of(const std::string& text)
{
    const std::string key = "% Cut the parts from sheet ";
    std::istringstream in(text);
    std::string line;
    for (int i = 0; i < 40 && std::getline(in, line); ++i) {
        if (line.rfind(key, 0) != 0)
            continue;
        char* end = nullptr;
        double v = 0;
        if (!in_range_number(line.c_str() + key.size(), end, v) || !(v > 0))
            return std::nullopt;
        std::string unit(end);
        if (unit.rfind(" mm ", 0) == 0)
            return v;
        if (unit.rfind(" in ", 0) == 0)
            return v * 25.4;
        return std::nullopt;
    }
    return std::nullopt;
}

std::unique_ptr<Aperture> aperture_of(const FeedGeometry& g, bool dual_mode)
{
    if (g.pyramidal())
        return std::make_unique<PyramidAperture>(pyramid_of(g, g.wavelength));
    return std::make_unique<ConeAperture>(cone_of(g, g.wavelength, dual_mode));
}

FeedAnalysis unknown_analysis()
{
    FeedAnalysis a;
    a.directivity_dBi = a.focus_mm = NAN;
    for (PlaneFigures* f : {&a.E, &a.H, &a.D45})
        *f = PlaneFigures{NAN, NAN, NAN};
    a.D45_dB = {NAN};
    return a;
}

}  // namespace

std::optional<SimulateRefusal> read_simulated_design(const SimulateRequest& r, SimulateDesign& d)
{
    if (is_directory(r.file))
        return data(r.file + " is a directory: give a template file");
    std::ifstream f(r.file, std::ios::binary);
    if (!f)
        return data("cannot read " + r.file);
    std::string text(largest_template + 1, '\0');
    f.read(&text[0], static_cast<std::streamsize>(text.size()));
    if (f.bad())
        return data("cannot read " + r.file);
    text.resize(static_cast<std::size_t>(f.gcount()));
    if (companion_kind(text) != Companion::none)
        return data(r.file + " is a file written beside a template or from it: give the template itself");
    if (text.size() > largest_template)
        return data(r.file + " is larger than any template this program writes (8 MB)");
    d.bytes = text;
    FeedGeometry& g = d.geometry;
    BuiltFeed& built = g;
    if ((d.choke = choke_of(text, d.design_freq))) {
        built = built_choke(d.choke->design, d.design_freq);
        // As the template builds it: its sheet, the tube's length to the
        // disc over its foot, and the probe.
        ChokeParts parts = choke_parts(d.choke->design, c / (d.design_freq * 1000.0), sheet_of(text).value_or(0));
        g.wall = parts.sheet;
        g.tube_closed = parts.tube_length + parts.sheet;
        g.launch = parts.launch.value_or(0);
    } else {
        std::string why;
        std::optional<TemplateHorn> t = read_template(text, why);
        if (!t)
            return data(r.file + ": " + why);
        d.inches = t->inches;
        built = t->feed;
    }
    d.freq = r.freq ? *r.freq : built.freq;
    return std::nullopt;
}

std::optional<SimulateRefusal> check_simulated_design(const SimulateRequest& r, SimulateDesign& d)
{
    FeedGeometry& g = d.geometry;
    if (r.fd && !(*r.fd > 0))
        return data("the f/D must be larger than 0");
    if (r.diameter && !(*r.diameter > 0 && std::isfinite(*r.diameter)))
        return data("the dish diameter must be larger than 0");
    if (r.focal && !(*r.focal > 0 && *r.width > 0 && std::isfinite(*r.focal) && std::isfinite(*r.width)))
        return data("the offset dish's focal length and width must be larger than 0");
    if (r.clearance && !(*r.clearance >= 0))
        return data("the offset dish's clearance must be 0 or more");
    if (r.height && !clearance_from_height(*r.focal, *r.width, *r.height))
        return data("the offset dish's rim cannot be lower than it is wide");
    if (r.focal) {
        OffsetReflector dish{*r.focal, *r.width, r.clearance.value_or(0)};
        if (r.height)
            dish.clearance = *clearance_from_height(*r.focal, *r.width, *r.height);
        if (rim_wraps_round_the_focus(dish))
            return data("the rim reaches more than 150 degrees from the axis, round behind the focus: no feed lights "
                        "such a dish");
    }
    if ((g.pyramidal() || g.choke()) && (r.dual_mode || r.straight))
        return usage(std::string(r.dual_mode ? "--dual-mode" : "--straight") + " is for conical horns");
    if (!(d.freq > 0) || !std::isfinite(d.freq))
        return data("the frequency must be above 0 MHz");
    g.wavelength = c / (d.freq * 1000.0);
    if (!(g.wavelength > 0) || !std::isfinite(g.wavelength))
        return data("the frequency is out of range");
    double lam = g.wavelength;
    if (g.choke()) {
        if (mode_state(TE11_cutoff_diameters, g.guide_dia, lam) != ModeState::carried)
            return data("the choke feed's waveguide is below cutoff at this frequency");
        return std::nullopt;
    }
    if (g.pyramidal()) {
        if (g.H_aperture < g.H_wg || g.E_aperture < g.E_wg)
            return data("the mouth is smaller than its waveguide");
        if (g.H_wg * 2 <= lam)
            return data("the waveguide is below cutoff: its H-plane width must exceed half a wavelength");
    } else {
        if (g.mouth_dia < g.guide_dia)
            return data("the mouth is smaller than its waveguide");
        if (mode_state(TE11_cutoff_diameters, g.guide_dia, lam) != ModeState::carried)
            return data("the circular waveguide is below cutoff: its diameter must exceed 0.586 wavelength");
        if (r.straight) {
            if (!(*r.straight >= 0))
                return data("the straight section must be 0 or longer");
            g.straight_length = *r.straight;
        } else if (r.dual_mode && !dual_mode_phasing_section(g.mouth_dia, lam, g.straight_length)) {
            return data("the mouth is too small to carry TM11 for a dual-mode feed (1.22 wavelengths at least)");
        }
        if (!std::isfinite(g.straight_length))
            return data("the dual-mode feed's straight section has no finite length at this frequency");
    }
    if (!(g.axial_length > 0))
        return data("the axial length must be larger than 0");
    // A model too large to run here fails only after minutes of setting up.
    double per_mm = cells_per_wavelength(r.mesh) / lam;
    double across = g.pyramidal() ? g.H_aperture * g.E_aperture / 4 : g.mouth_dia * g.mouth_dia / 4;
    double cells = across * per_mm * per_mm * (g.axial_length + g.straight_length + 2 * lam) * per_mm;
    if (cells > largest_model)
        return data("the model would have about " + std::to_string(static_cast<long>(cells / 1e6))
                    + " million cells at this mesh, more than this command runs (40 million)");
    return std::nullopt;
}

DishReport unknown_dish()
{
    DishReport d;
    d.taper_E_dB = d.taper_H_dB = d.best.f_over_D = NAN;
    d.dish.spillover = d.dish.aperture = d.best.dish.spillover = d.best.dish.aperture = NAN;
    return d;
}

// What the full wave is held against: a horn's aperture model, or a choke
// feed's own table at this frequency (none beyond the table's).
FeedAnalysis reference_of(const SimulateDesign& d, bool dual_mode, bool& known)
{
    const FeedGeometry& g = d.geometry;
    known = true;
    if (d.choke) {
        double ratio = std::round(100 * d.freq / d.design_freq) / 100;
        const ChokeCuts* cuts = std::fabs(ratio - d.freq / d.design_freq) < 1e-9 ? d.choke->at(ratio) : nullptr;
        known = cuts != nullptr;
        return cuts ? analyse_pattern(choke_pattern(*cuts, g.wavelength * cuts->ratio)) : unknown_analysis();
    }
    std::unique_ptr<Aperture> aperture = aperture_of(g, dual_mode);
    return analyse_feed(*aperture, g.wavelength);
}

OffsetReflector offset_of(const SimulateRequest& r)
{
    OffsetReflector dish{*r.focal, *r.width, 0};
    dish.clearance = r.height ? *clearance_from_height(*r.focal, *r.width, *r.height) : r.clearance.value_or(0);
    return dish;
}
