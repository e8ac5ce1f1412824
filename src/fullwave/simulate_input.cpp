#include "fullwave/simulate_input.h"

#include "antenna/circular_guide.h"
#include "antenna/constants.h"
#include "conical/dual_mode.h"
#include "console/files.h"
#include "console/option_words.h"
#include "feeds/choke_catalogue.h"
#include "feeds/choke_template.h"
#include "feeds/scalar_catalogue.h"
#include "feeds/scalar_template.h"
#include "feeds/standard_guides.h"
#include "pattern/dish_options.h"
#include "pattern/horn_checks.h"
#include "pattern/horn_aperture.h"
#include "postscript/template_reader.h"
#include "print/file_marks.h"

#include <cmath>
#include <cstdio>
#include <vector>
#include <fstream>
#include <memory>
#include <sstream>

namespace {

// A template file larger than this is none of the program's.
constexpr std::size_t largest_template = 8u << 20;
// About 100 bytes a cell in the engine: 40 M cells take 4 GB.
constexpr double largest_model = 40e6;
// The smallest dimension of a feed modelled, in wavelengths.
constexpr double least_model_length = 0.01;

SimulateRefusal usage(const std::string& why) { return simulate_usage_refusal(why); }
SimulateRefusal data(const std::string& why) { return simulate_data_refusal(why); }

// The title line of feed's templates of a tabled design: "% Template for
// choke-ring feed NAME for 10368 MHz" (`kind` "choke-ring feed "); the
// design's name and frequency, or none.
bool titled_design(const std::string& text, const std::string& kind, std::string& name, double& freq)
{
    const std::string key = "% Template for " + kind;
    std::istringstream in(text);
    std::string line;
    for (int i = 0; i < 20 && std::getline(in, line); ++i) {
        if (line.rfind(key, 0) != 0)
            continue;
        auto for_at = line.rfind(" for ");
        if (for_at == std::string::npos || for_at < key.size())
            return false;
        name = line.substr(key.size(), for_at - key.size());
        char* end = nullptr;
        return in_range_number(line.c_str() + for_at + 5, end, freq) && std::string(end).rfind(" MHz", 0) == 0;
    }
    return false;
}

// The choke-ring template's design: the built-in one of its title's name.
const ChokeTable* choke_of(const std::string& text, double& freq)
{
    std::string name;
    if (!titled_design(text, "choke-ring feed ", name, freq))
        return nullptr;
    for (const ChokeTable& t : shipped_chokes())
        if (t.design.name == name)
            return &t;
    return nullptr;
}

// The scalar template's design, likewise.
const ScalarTable* scalar_of(const std::string& text, double& freq)
{
    std::string name;
    if (!titled_design(text, "scalar feed ", name, freq))
        return nullptr;
    for (const ScalarTable& t : shipped_scalars())
        if (t.design.name == name)
            return &t;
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
    if ((d.scalar = scalar_of(text, d.design_freq))) {
        const ScalarDesign& design = d.scalar->design;
        built = built_scalar(design, d.design_freq);
        // As the template builds it: its sheet, the tube from the cone's
        // throat to the disc over its foot, and the probe.
        double lam = c / (d.design_freq * 1000.0);
        ScalarParts parts = scalar_parts(design, lam, sheet_of(text).value_or(0));
        g.wall = parts.sheet;
        g.tube_closed = design.L * lam + parts.tube_length + parts.sheet;
        g.launch = parts.launch.value_or(0);
    } else if (text.find("\n% Template for scalar feed ") != std::string::npos) {
        return data(r.file + ": a scalar feed's template of a design this program does not carry");
    } else if ((d.choke = choke_of(text, d.design_freq))) {
        built = built_choke(d.choke->design, d.design_freq);
        // As the template builds it: its sheet, the tube's length to the
        // disc over its foot, and the probe.
        ChokeParts parts = choke_parts(d.choke->design, c / (d.design_freq * 1000.0), sheet_of(text).value_or(0));
        g.wall = parts.sheet;
        g.tube_closed = parts.tube_length + parts.sheet;
        g.launch = parts.launch.value_or(0);
    } else {
        TemplateHorn t;
        if (Status unread = read_template(text, t))
            return data(r.file + ": " + unread->reason);
        d.inches = t.inches;
        built = t.feed;
    }
    d.freq = r.freq ? *r.freq : built.freq;
    return std::nullopt;
}

std::optional<SimulateRefusal> check_simulated_design(const SimulateRequest& r, SimulateDesign& d)
{
    FeedGeometry& g = d.geometry;
    if ((g.pyramidal() || g.choke() || g.scalar()) && (r.dual_mode || r.straight))
        return usage(std::string(r.dual_mode ? "--dual-mode" : "--straight") + " is for conical horns");
    // The template's frequency, then the one modelled, within the band of
    // feeds built by hand (as pattern takes a template).
    for (double freq : {d.tabled() ? d.design_freq : d.freq, d.freq}) {
        if (!(freq > 0))
            return data("the frequency must be above 0 MHz");
        if (!(freq >= least_built_mhz && freq <= largest_built_mhz))
            return data(built_band_refusal(freq));
    }
    g.wavelength = c / (d.freq * 1000.0);
    const double lam = g.wavelength;
    if (!g.choke() && !g.scalar()) {
        // The template's numbers as pattern takes them.
        PyramidDimensions pyramid = pyramid_of(g, lam);
        ConeDimensions cone = cone_of(g, lam, r.dual_mode);
        cone.straight_length = r.straight.value_or(0);
        if (Status refused = check_horn_numbers(g.pyramidal(), d.freq, pyramid, cone, r.straight.has_value()))
            return refused;
        g.straight_length = g.pyramidal() ? 0.0 : cone.straight_length;
    }
    // The model's own: a guide clear of its cutoff (near it the guide's
    // wavelength, and so the length of guide the port needs, grows
    // without end), and no length too small for the mesh to hold.
    double above_cutoff = g.pyramidal() ? 2 * g.H_wg / lam : TE11_cutoff_diameters * g.guide_dia / lam;
    if (!(above_cutoff >= guide_least_above_cutoff))
        return data(std::string(g.choke() ? "the choke feed's" : g.scalar() ? "the scalar feed's" : "the") + " waveguide is within 5 % of its cutoff at "
                    + "this frequency: no port can be modelled on it");
    std::vector<double> lengths = g.pyramidal() ? std::vector<double>{g.H_wg, g.E_wg, g.axial_length}
                                                : std::vector<double>{g.guide_dia, g.axial_length};
    if (g.choke())
        lengths = {g.guide_dia, g.ring_inside_dia - g.guide_dia, g.ring_depth};
    if (g.scalar())
        lengths = {g.guide_dia, g.ring_gap, g.ring_depth};
    for (double length : lengths)
        if (!(length >= least_model_length * lam))
            return data("the feed has a dimension under a hundredth of a wavelength: none a builder makes, and "
                        "finer than the mesh can hold");
    // The dish's options as pattern and feed take them.
    DishOptions options;
    options.fd = r.fd;
    options.diameter = r.diameter;
    options.focal = r.focal;
    options.width = r.width;
    options.height = r.height;
    options.clearance = r.clearance;
    options.aim = r.aim;
    CheckedDish dish;
    if (Status refused = check_dish_options(options, lam, dish))
        return refused;
    return std::nullopt;
}

std::optional<SimulateRefusal> check_model_size(const FullWaveModel& model)
{
    const double cells = static_cast<double>(model.x.size()) * static_cast<double>(model.y.size())
                         * static_cast<double>(model.z.size());
    if (cells > largest_model) {
        char text[160];
        std::snprintf(text, sizeof text, "the model would have %.0f million cells at this mesh, more than this "
                                         "command runs (40 million)", cells / 1e6);
        return data(text);
    }
    return std::nullopt;
}

// What the full wave is held against: a horn's aperture model, or a choke
// or scalar feed's own table at this frequency (none beyond the table's).
std::optional<FeedAnalysis> reference_of(const SimulateDesign& d, bool dual_mode)
{
    const FeedGeometry& g = d.geometry;
    if (d.tabled()) {
        double ratio = std::round(100 * d.freq / d.design_freq) / 100;
        const ChokeCuts* cuts = nullptr;
        if (std::fabs(ratio - d.freq / d.design_freq) < 1e-9)
            cuts = d.choke ? d.choke->at(ratio) : d.scalar->at(ratio);
        if (!cuts)
            return std::nullopt;
        return analyse_pattern(choke_pattern(*cuts, g.wavelength * cuts->ratio));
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

std::optional<SimulateRefusal> place_simulated_launcher(const SimulateRequest& r, SimulateDesign& d)
{
    if (!r.launcher)
        return std::nullopt;
    FeedGeometry& g = d.geometry;
    LauncherGuide guide;
    if (g.pyramidal()) {
        guide.a = g.H_wg;
        guide.b = g.E_wg;
    } else {
        guide.family = GuideFamily::circular;
        guide.D = g.guide_dia;
    }
    double freq = d.design_freq > 0 ? d.design_freq : d.freq;
    Launcher l;
    if (auto why = design_launcher(shipped_launcher_tables(), guide, freq, LauncherConnector{}, l))
        return simulate_data_refusal("--launcher: no launcher for this feed's guide: " + why->reason);
    g.probe_pin = l.pin;
    g.probe_hole = l.hole;
    g.probe_length = l.probe_length;
    g.probe_from_short = l.from_short;
    d.launcher = l;
    return std::nullopt;
}
