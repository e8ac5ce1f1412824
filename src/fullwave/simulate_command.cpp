/*
 * Checks one feed template with a full-wave run and prints its figures beside a reference. The
 * words are parsed into a Request, the template is read into a Design, and check completes its
 * geometry before the model is built. Results come from the cache when a readable file is there,
 * otherwise from a driver run in a work folder, and both go through the same parser and pattern
 * analysis. What stops the command before the summary travels as a Refusal, whose status becomes
 * the exit status. The plot file is opened before the summary is printed and committed after it,
 * so a path that cannot be created is refused before any table appears.
 */
#include "fullwave/simulate_command.h"

#include "antenna/circular_guide.h"
#include "antenna/constants.h"
#include "conical/dual_mode.h"
#include "console/console.h"
#include "console/files.h"
#include "console/option_words.h"
#include "console/output_file.h"
#include "console/units.h"
#include "fullwave/driver_process.h"
#include "fullwave/driver_script.h"
#include "fullwave/feed_model.h"
#include "fullwave/fullwave_results.h"
#include "fullwave/progress.h"
#include "fullwave/result_cache.h"
#include "feeds/choke_catalogue.h"
#include "pattern/feed_analysis.h"
#include "pattern/offset_report.h"
#include "pattern/pattern_plot.h"
#include "postscript/template_reader.h"
#include "print/file_marks.h"
#include "print/plot_file.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <deque>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>

const char* const simulate_usage =
    "  quelmir simulate FILE [--fd F [--diameter L] | --focal L --width L ...] [--mesh fine|normal|quick]\n"
    "                   [--freq MHZ] [--dual-mode] [--straight L] [-o PLOT] [--keep DIR] [--threads N]\n"
    "\n"
    "A full-wave check of a feed template (H, E, F, C, G, W, or feed's choke-ring\n"
    "template) with openEMS: the feed is modelled from the template's own numbers\n"
    "and its directivity, beamwidths, phase centres, |S11| at the waveguide port\n"
    "and back radiation are shown beside the aperture model's (the pattern\n"
    "command's), or for a choke feed beside the program's own table of it.\n"
    "  --mesh M        normal: lambda/55 (the default), fine: lambda/70, quick: lambda/30\n"
    "  --freq MHZ      the frequency modelled, instead of the template's\n"
    "  --fd F          f/D of a centre-fed dish: spillover, illumination and aperture\n"
    "                  efficiency, and the best f/D, from both patterns\n"
    "  --diameter L    with --fd: the dish's diameter in mm, for its gain\n"
    "  --focal L --width L [--height L | --clearance L] [--aim DEG]\n"
    "                  an offset dish as for the pattern command (lengths in mm)\n"
    "  --dual-mode, --straight L   a cone as the pattern command takes it\n"
    "  -o PLOT         both patterns in one plot: PostScript, or PDF or SVG\n"
    "  --keep DIR      run in DIR and keep the model and the fields there\n"
    "  --threads N     the engine's threads (default: every core)\n"
    "Needs openEMS: apt-get install openems python3-openems. Results are kept in\n"
    "$XDG_CACHE_HOME/quelmir/simulate (~/.cache/quelmir/simulate), so the same\n"
    "check with another --fd takes seconds. Ctrl+C stops the run (status 130).\n"
    "Status 0, 1 for bad data, openEMS missing or a run that failed, 2 for a usage error.\n";

namespace {

constexpr int bad_usage = 2;
constexpr int bad_data = 1;
constexpr int interrupted = 130;
// A template file larger than this is none of the program's.
constexpr std::size_t largest_template = 8u << 20;
// About 100 bytes a cell in the engine: 40 M cells take 4 GB.
constexpr double largest_model = 40e6;
// This and max_timesteps go both into the driver's settings and into the progress estimate, so the
// time left is reckoned to the same limits that the run is given. -40 dB is a ten-thousandth of
// the peak energy.
constexpr double end_energy_dB = -40;
constexpr int max_timesteps = 60000;

// What ends the command early: the exit status and the reason for the error stream. Functions hand
// it back in an optional, where an empty one means carry on.
struct Refusal {
    int status;
    std::string why;
};

// For a wrong command line, status 2, with a pointer to the help; data below is for a well-formed
// command whose file, numbers or run cannot be used, status 1.
Refusal usage(const std::string& why) { return Refusal{bad_usage, why + " (see quelmir --help)"}; }
Refusal data(const std::string& why) { return Refusal{bad_data, why}; }

// The options as given. An empty optional tells an option left out from one given as 0; for plot
// and keep the empty string means not asked for, and threads 0 means every core.
struct Request {
    std::string file;
    std::optional<double> freq, fd, diameter, straight;
    std::optional<double> focal, width, height, clearance, aim;  // an offset dish, mm and degrees
    MeshDensity mesh = MeshDensity::normal;
    bool dual_mode = false;
    std::string plot, keep;
    int threads = 0;
};

// Goes through the words once and stops at the first wrong one. An option given twice keeps its
// last value, but a second file name is refused.
std::optional<Refusal> parse(const std::vector<std::string>& args, Request& r)
{
    for (std::size_t i = 0; i < args.size(); ++i) {
        OptionWord word = split_option(args[i]);
        // name and value refer into word, so the value that take_value puts there is seen through
        // value further down.
        const std::string& name = word.name;
        std::optional<std::string>& value = word.value;
        if (is_help(name))
            return usage(name + " goes alone: quelmir simulate --help");
        if (name == "--dual-mode") {
            if (value)
                return usage(name + " takes no value");
            r.dual_mode = true;
            continue;
        }
        bool numeric = name == "--freq" || name == "--fd" || name == "--diameter" || name == "--straight"
                       || name == "--threads" || name == "--focal" || name == "--width" || name == "--height"
                       || name == "--clearance" || name == "--aim";
        if (numeric || name == "-o" || name == "--mesh" || name == "--keep") {
            if (!take_value(args, i, word))
                return usage(name + " needs a value");
            // An empty plot, folder or mesh name is refused here because an empty string in r.plot
            // or r.keep would later count as the option not being given.
            if (!numeric && value->empty())
                return usage(name + " needs a value");
            if (name == "-o") {
                r.plot = *value;
            } else if (name == "--keep") {
                r.keep = *value;
            } else if (name == "--mesh") {
                if (*value == "quick")
                    r.mesh = MeshDensity::quick;
                else if (*value == "normal")
                    r.mesh = MeshDensity::normal;
                else if (*value == "fine")
                    r.mesh = MeshDensity::fine;
                else
                    return usage("--mesh is fine, normal or quick, not '" + *value + "'");
            } else {
                // The chain below ends in --aim for whatever name is left over. A new numeric
                // option therefore needs its own branch here as well as its name in the list
                // above, or its value would land in r.aim.
                std::optional<double> v = option_number(*value);
                if (!v)
                    return usage(name + " takes a number, not '" + *value + "'");
                // Written as a condition that must hold, so a NaN is refused with the rest; the
                // range also makes the cast to int exact.
                if (name == "--threads" && !(*v >= 1 && *v <= 1024 && *v == std::floor(*v)))
                    return usage("--threads takes a whole number from 1 to 1024");
                if (name == "--threads")
                    r.threads = static_cast<int>(*v);
                else if (name == "--freq")
                    r.freq = v;
                else if (name == "--fd")
                    r.fd = v;
                else if (name == "--diameter")
                    r.diameter = v;
                else if (name == "--straight")
                    r.straight = v;
                else
                    (name == "--focal" ? r.focal : name == "--width" ? r.width : name == "--height" ? r.height
                                                  : name == "--clearance" ? r.clearance : r.aim) = v;
            }
            continue;
        }
        // A lone "-" passes as a file name and is later opened under that name, not as standard
        // input.
        if (!name.empty() && name[0] == '-' && name != "-")
            return usage("unknown option '" + name + "'");
        if (!r.file.empty())
            return usage("one template file at a time, not also '" + name + "'");
        r.file = name;
    }
    // The rules about options that belong together wait until all words are read, so their order
    // on the command line does not matter. Later code leans on them: offset_of and check
    // dereference focal and width without asking again.
    if (r.file.empty())
        return usage("give the feed's template file");
    if (r.diameter && !r.fd)
        return usage("--diameter needs --fd as well");
    for (const auto& [given, option] : {std::pair{r.width.has_value(), "--width"}, {r.height.has_value(), "--height"},
                                        {r.clearance.has_value(), "--clearance"}, {r.aim.has_value(), "--aim"}})
        if (given && !r.focal)
            return usage(std::string(option) + " needs --focal as well");
    if (r.focal && !r.width)
        return usage("--focal needs --width as well");
    // Both settle the same quantity: a height is turned into a clearance by clearance_from_height,
    // so two values could contradict each other.
    if (r.height && r.clearance)
        return usage("--height or --clearance, not both");
    if (r.focal && r.fd)
        return usage("--fd or --focal, not both");
    return std::nullopt;
}

// What the template says and the geometry the model is built from. It is filled in two steps:
// read_design sets the dimensions and the frequency, then check adds the wavelength and the length
// of the straight section. The geometry is complete only after both.
struct Design {
    FeedGeometry geometry;
    double freq = 0;       // MHz
    std::string bytes;     // the template's
    // Affects the units of the summary alone; the geometry is in mm either way.
    bool inches = false;
    // A choke-ring feed's design, its dimensions in wavelengths at the
    // template's frequency `design_freq`; its full-wave table stands where
    // a horn's aperture model would.
    const ChokeTable* choke = nullptr;
    double design_freq = 0;
};

// The choke-ring template's title line: "% Template for choke-ring feed
// NAME for 10368 MHz"; the design is the built-in one of that name.
const ChokeTable* choke_of(const std::string& text, double& freq)
{
    const std::string key = "% Template for choke-ring feed ";
    std::istringstream in(text);
    std::string line;
    // Looks for the title in the first 20 lines only, so a large file that is no choke template is
    // not searched to its end.
    for (int i = 0; i < 20 && std::getline(in, line); ++i) {
        if (line.rfind(key, 0) != 0)
            continue;
        // The last " for " is wanted, since a name may contain one too. The key itself has one at
        // position 10: a title with nothing after the name finds that one, and 10 is less than the
        // key's 31 characters, so it is turned down.
        auto for_at = line.rfind(" for ");
        if (for_at == std::string::npos || for_at < key.size())
            return nullptr;
        std::string name = line.substr(key.size(), for_at - key.size());
        char* end = nullptr;
        // The 5 skips " for ". The number must be followed directly by " MHz", or the line does
        // not count as a choke title.
        if (!in_range_number(line.c_str() + for_at + 5, end, freq) || std::string(end).rfind(" MHz", 0) != 0)
            return nullptr;
        for (const ChokeTable& t : shipped_chokes())
            if (t.design.name == name)
                return &t;
        // A name outside the built-in list gives null, and read_design then tries the file as a
        // horn template.
        return nullptr;
    }
    return nullptr;
}

// Reads the whole file, then takes one of two ways: a choke template only names its design, whose
// dimensions come from the built-in table, while a horn's dimensions are read from the template
// itself. The choke way is tried first.
std::optional<Refusal> read_design(const Request& r, Design& d)
{
    // Asked before the open, because on Linux a stream can open a directory and fail only at the
    // first read.
    if (is_directory(r.file))
        return data(r.file + " is a directory: give a template file");
    std::ifstream f(r.file, std::ios::binary);
    if (!f)
        return data("cannot read " + r.file);
    // One byte more than the limit is asked for. A file of exactly 8388608 bytes still passes, and
    // a larger one is recognised by the extra byte without reading the rest of it.
    std::string text(largest_template + 1, '\0');
    f.read(&text[0], static_cast<std::streamsize>(text.size()));
    // A file shorter than the buffer ends the read with the eof and fail bits set, which is the
    // normal case, so only the bad bit counts as an error. gcount then gives the true length.
    if (f.bad())
        return data("cannot read " + r.file);
    text.resize(static_cast<std::size_t>(f.gcount()));
    if (companion_kind(text) != Companion::none)
        return data(r.file + " is a file written beside a template or from it: give the template itself");
    if (text.size() > largest_template)
        return data(r.file + " is larger than any template this program writes (8 MB)");
    // Kept unaltered for the cache key, so a change of a single byte in the template, even in a
    // comment, asks for a new run.
    d.bytes = text;
    FeedGeometry& g = d.geometry;
    if ((d.choke = choke_of(text, d.design_freq))) {
        const ChokeDesign& design = d.choke->design;
        // In mm, with c in m/s: 10368 MHz gives 299792458 / 10368000 = 28.915 mm. The dimensions
        // are scaled by the design's frequency and not by --freq, which changes the wave sent
        // through the feed but leaves its metal as built.
        double lam = c / (d.design_freq * 1000.0);
        d.freq = r.freq ? *r.freq : d.design_freq;
        g.pyramidal = false;
        g.choke = true;
        // A choke feed has no flare, so the mouth is the guide's own diameter.
        g.guide_dia = g.mouth_dia = design.D * lam;
        g.ring_inside_dia = design.ring_inside() * lam;
        g.ring_depth = design.h * lam;
        g.ring_setback = design.s * lam;
        return std::nullopt;
    }
    std::string why;
    TemplateDesign t = read_template(text, why);
    if (t.shape == HornShape::none)
        return data(r.file + ": " + why);
    d.inches = t.inches;
    d.freq = r.freq ? *r.freq : t.freq;
    g.pyramidal = t.shape == HornShape::pyramidal;
    g.H_wg = t.H_wg;
    g.E_wg = t.E_wg;
    g.H_aperture = t.H_aperture;
    g.E_aperture = t.E_aperture;
    g.guide_dia = t.guide_dia;
    g.mouth_dia = t.mouth_dia;
    g.axial_length = t.axial_length;
    return std::nullopt;
}

// Refuses what cannot be modelled and fills in the wavelength and the straight section on the way.
// Many limits are written as !(x > 0) and not as x <= 0, so that a NaN fails them too.
std::optional<Refusal> check(const Request& r, Design& d)
{
    FeedGeometry& g = d.geometry;
    if (r.fd && !(*r.fd > 0))
        return data("the f/D must be larger than 0");
    if (r.diameter && !(*r.diameter > 0 && std::isfinite(*r.diameter)))
        return data("the dish diameter must be larger than 0");
    // The width is dereferenced without a test because parse lets no --focal through without
    // --width. In the same way --height below implies both.
    if (r.focal && !(*r.focal > 0 && *r.width > 0 && std::isfinite(*r.focal) && std::isfinite(*r.width)))
        return data("the offset dish's focal length and width must be larger than 0");
    if (r.clearance && !(*r.clearance >= 0))
        return data("the offset dish's clearance must be 0 or more");
    if (r.height && !clearance_from_height(*r.focal, *r.width, *r.height))
        return data("the offset dish's rim cannot be lower than it is wide");
    if (r.focal) {
        // The same dish that offset_of makes for the report. It is built here as well so that an
        // impossible rim is refused before the run and not after it.
        OffsetReflector dish{*r.focal, *r.width, r.clearance.value_or(0)};
        if (r.height)
            dish.clearance = *clearance_from_height(*r.focal, *r.width, *r.height);
        if (rim_wraps_round_the_focus(dish))
            return data("the rim reaches more than 150 degrees from the axis, round behind the focus: no feed lights "
                        "such a dish");
    }
    // A usage error, status 2, though it is found this late: whether the options fit depends on
    // the kind of feed, which is known only once the template has been read.
    if ((g.pyramidal || g.choke) && (r.dual_mode || r.straight))
        return usage(std::string(r.dual_mode ? "--dual-mode" : "--straight") + " is for conical horns");
    if (!(d.freq > 0) || !std::isfinite(d.freq))
        return data("the frequency must be above 0 MHz");
    g.wavelength = c / (d.freq * 1000.0);
    // A finite frequency above 0 can still end here: 1e306 MHz times 1000 overflows to infinity
    // and gives a wavelength of 0.
    if (!(g.wavelength > 0) || !std::isfinite(g.wavelength))
        return data("the frequency is out of range");
    double lam = g.wavelength;
    if (g.choke) {
        // TE11 in a round guide is cut off at a wavelength of 1.706 diameters, so at 28.915 mm the
        // guide must be wider than 16.95 mm. The choke feed leaves right after this test:
        // read_design gives it no axial length, which the tests further down need.
        if (1.706 * g.guide_dia <= lam)
            return data("the choke feed's waveguide is below cutoff at this frequency");
        return std::nullopt;
    }
    if (g.pyramidal) {
        if (g.H_aperture < g.H_wg || g.E_aperture < g.E_wg)
            return data("the mouth is smaller than its waveguide");
        // TE10 is cut off at a wavelength of twice the guide's width. A guide 20 mm wide carries
        // wavelengths below 40 mm; 40 mm exactly is refused.
        if (g.H_wg * 2 <= lam)
            return data("the waveguide is below cutoff: its H-plane width must exceed half a wavelength");
    } else {
        if (g.mouth_dia < g.guide_dia)
            return data("the mouth is smaller than its waveguide");
        if (mode_state(TE11_cutoff_diameters, g.guide_dia, lam) != ModeState::carried)
            return data("the circular waveguide is below cutoff: its diameter must exceed 0.586 wavelength");
        // A length given with --straight wins over the computed one, with or without --dual-mode.
        // Otherwise dual_mode_phasing_section writes the length into g.straight_length and returns
        // false when the mouth is too small. With neither option the field stays as it was.
        if (r.straight) {
            if (!(*r.straight >= 0))
                return data("the straight section must be 0 or longer");
            g.straight_length = *r.straight;
        } else if (r.dual_mode && !dual_mode_phasing_section(g.mouth_dia, lam, g.straight_length)) {
            return data("the mouth is too small to carry TM11 for a dual-mode feed (1.22 wavelengths at least)");
        }
        // Catches an infinite length from either source; a given one would pass the >= 0 test
        // above.
        if (!std::isfinite(g.straight_length))
            return data("the dual-mode feed's straight section has no finite length at this frequency");
    }
    if (!(g.axial_length > 0))
        return data("the axial length must be larger than 0");
    // A model too large to run here fails only after minutes of setting up.
    double per_mm = cells_per_wavelength(r.mesh) / lam;
    // The quarter model's cross-section: a quarter of the rectangular mouth, or the square on the
    // round mouth's radius. Two wavelengths are added to the length below. For a 100 mm round
    // mouth, an axial length of 100 mm and a wavelength of 30 mm at 55 cells per wavelength, that
    // is 2500 x 160 x 1.833 cubed, about 2.5 million cells. The count grows with the cube of the
    // mesh density.
    double across = g.pyramidal ? g.H_aperture * g.E_aperture / 4 : g.mouth_dia * g.mouth_dia / 4;
    double cells = across * per_mm * per_mm * (g.axial_length + g.straight_length + 2 * lam) * per_mm;
    if (cells > largest_model)
        return data("the model would have about " + std::to_string(static_cast<long>(cells / 1e6))
                    + " million cells at this mesh, more than this command runs (40 million)");
    return std::nullopt;
}

// For a conical horn, cone is pointed at the returned object and is valid only as long as that
// lives. For a pyramidal horn it is left untouched, so the caller sets it to null first.
std::unique_ptr<Aperture> aperture_of(const FeedGeometry& g, bool dual_mode, const ConeAperture*& cone)
{
    if (g.pyramidal)
        return std::make_unique<PyramidAperture>(
            PyramidDimensions{g.wavelength, g.H_wg, g.E_wg, g.H_aperture, g.E_aperture, g.axial_length});
    auto a = std::make_unique<ConeAperture>(
        ConeDimensions{g.wavelength, g.guide_dia, g.mouth_dia, g.axial_length, dual_mode, g.straight_length});
    cone = a.get();
    return a;
}

// The choke table's cuts as a sampled pattern: for a body of revolution
// fed in TE11, E_theta = E(theta) sin(phi), E_phi = H(theta) cos(phi).
FeedPattern table_pattern(const ChokeCuts& cuts, double wavelength)
{
    // Over a full turn sin squared and cos squared each integrate to pi, which gives the two ring
    // sums; at 45 degrees both are 1/2, which gives the halved power. With E = H = 1 the 45-degree
    // power is 1 and both rings are 2 pi. The samples are a degree apart, 90 of them to 90
    // degrees, and cuts.H must be as long as cuts.E, whose size drives the loop.
    FeedPattern p;
    p.wavelength = wavelength;
    p.steps_90 = 90;
    p.E = cuts.E;
    p.H = cuts.H;
    for (std::size_t i = 0; i < cuts.E.size(); ++i) {
        double power = std::norm(cuts.E[i]) + std::norm(cuts.H[i]);
        p.D45.push_back(power / 2);
        p.co_ring.push_back(pi * (cuts.E[i] + cuts.H[i]));
        p.power_ring.push_back(pi * power);
    }
    return p;
}

// Stands in for a reference that does not exist. The NaN figures come out of fixed and beam as
// "-", so write_summary needs no second layout.
FeedAnalysis unknown_analysis()
{
    FeedAnalysis a;
    a.directivity_dBi = a.focus_mm = NAN;
    for (PlaneFigures* f : {&a.E, &a.H, &a.D45})
        *f = PlaneFigures{NAN, NAN, NAN};
    // One entry, not none: write_summary takes back() of this vector for a choke feed, and that
    // needs an element.
    a.D45_dB = {NAN};
    return a;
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
FeedAnalysis reference_of(const Design& d, bool dual_mode, bool& known)
{
    const FeedGeometry& g = d.geometry;
    known = true;
    if (d.choke) {
        // The table is asked for at hundredths of the design's frequency, without interpolation.
        // For a design at 10368 MHz, 10886.4 MHz is the ratio 1.05 and is looked up; 10900 MHz is
        // 1.0513, which is not within 1e-9 of a hundredth, and has no reference. The tolerance
        // only absorbs rounding in the division.
        double ratio = std::round(100 * d.freq / d.design_freq) / 100;
        const ChokeCuts* cuts = std::fabs(ratio - d.freq / d.design_freq) < 1e-9 ? d.choke->at(ratio) : nullptr;
        known = cuts != nullptr;
        return cuts ? analyse_pattern(table_pattern(*cuts, g.wavelength)) : unknown_analysis();
    }
    const ConeAperture* cone = nullptr;
    std::unique_ptr<Aperture> aperture = aperture_of(g, dual_mode, cone);
    return analyse_feed(*aperture, g.wavelength);
}

// Prints the reason and passes the status through, so a caller can return it in one statement.
int refuse(const Refusal& r)
{
    console().err << "quelmir simulate: " << r.why << "\n";
    return r.status;
}

// The progress on the error stream: one line redrawn on a terminal, the
// first and the last line only when it is piped.
class Progress {
public:
    Progress(std::ostream& err, bool terminal) : err_(err), terminal_(terminal) {}
    void start(const std::string& what)
    {
        // The zero of elapsed(), and so of the times given to the estimate: start has to be called
        // before status, phase or tick.
        start_ = std::chrono::steady_clock::now();
        if (terminal_)
            show("quelmir simulate: " + what);
        else
            err_ << "quelmir simulate: " << what << std::endl;
    }
    void status(const EngineStatus& s)
    {
        // The status carries no time of its own, so the estimate is fed with the time since start,
        // which includes the setting up. Only differences are used there, so that offset does not
        // matter.
        estimate_.add(elapsed(), s);
        engine_ = true;
        tick();
    }
    void phase(const std::string& what)
    {
        // Once set, the phase takes the place of the timesteps and the time left in the progress
        // line.
        phase_ = what;
        tick();
    }
    void tick()
    {
        // Keeps a piped stream free of redraws, and redraws a terminal at most once a second
        // however often the driver calls back.
        if (!terminal_ || elapsed() - shown_ < 1)
            return;
        std::string text = "quelmir simulate: " + duration_text(elapsed()) + ", ";
        text += phase_.empty() ? (engine_ ? progress_text(estimate_) : "setting up the model") : phase_;
        show(text);
    }
    void finish(const std::string& what)
    {
        if (terminal_)
            err_ << "\r\033[K";
        err_ << "quelmir simulate: " << what << std::endl;
    }
    // Wipes the progress line before an error is printed, which would otherwise start in the
    // middle of it.
    void clear()
    {
        if (terminal_)
            err_ << "\r\033[K" << std::flush;
    }
    double elapsed() const
    {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
    }
    const EngineStatus& last() const { return estimate_.last(); }

private:
    void show(const std::string& text)
    {
        shown_ = elapsed();
        // The erase comes after the text: it removes what is left of a longer earlier line without
        // blanking the whole line first.
        err_ << "\r" << text << "\033[K" << std::flush;
    }
    std::ostream& err_;
    bool terminal_;
    std::chrono::steady_clock::time_point start_;
    ProgressEstimate estimate_{end_energy_dB, max_timesteps};
    bool engine_ = false;
    std::string phase_;
    double shown_ = -10;
};

// The part of the cache key that comes from the options; check must have run, since it settles the
// straight section. 17 digits write a double so that different values give different texts.
// Threads and dish options stay out, as they leave the field alone. A new option that changes the
// model has to be added here, or results of another model would be found under its key.
std::string model_options(const Design& d, const Request& r)
{
    char text[160];
    std::snprintf(text, sizeof text, "freq %.17g mesh %s straight %.17g dual %d", d.freq, mesh_name(r.mesh),
                  d.geometry.straight_length, r.dual_mode ? 1 : 0);
    return text;
}

std::string millions(std::size_t cells)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.2f M", static_cast<double>(cells) / 1e6);
    return text;
}

// Runs the model; the results' text, or a refusal (status 130 when stopped).
std::optional<Refusal> run_model(const FullWaveModel& model, const Request& r, std::string& results)
{
    // An empty path means that no Python with the engine's interface was found. This is asked
    // before a folder is made, so there is nothing to remove.
    std::string python = openems_python();
    if (python.empty())
        return data("the full-wave check needs openEMS and its Python interface: "
                    "apt-get install openems python3-openems");
    std::string folder = r.keep.empty() ? make_work_folder() : r.keep;
    if (folder.empty() || !make_folder(folder))
        return data("cannot make the work folder " + (folder.empty() ? std::string("in $TMPDIR") : folder));
    // Each return below this point calls it once. It removes only a folder that make_work_folder
    // made, not one that the user named with --keep.
    auto done_with_folder = [&]() {
        if (r.keep.empty())
            remove_tree(folder);
    };
    DriverSettings settings;
    settings.threads = r.threads;
    settings.max_timesteps = max_timesteps;
    settings.end_energy_dB = end_energy_dB;
    // Written beside and renamed: a link planted in a kept folder is
    // replaced, never written through.
    if (!write_own_file(folder + "/driver.py", driver_script(model, settings))) {
        done_with_folder();
        return data("cannot write the model into " + folder);
    }
    Console& con = console();
    // Empties the output's buffer before the progress starts on the error stream, so that earlier
    // text does not turn up below it on a terminal.
    con.out.flush();
    Progress progress(con.err, error_is_terminal());
    std::string threads = r.threads > 0 ? std::to_string(r.threads) + " threads" : "every core";
    progress.start("openEMS runs the quarter model, " + millions(model.cells()) + " cells at lambda/"
                   + std::to_string(static_cast<int>(std::lround(model.wavelength / model.cell))) + ", on "
                   + threads);
    std::deque<std::string> tail;
    // Sorts the driver's lines: status lines feed the progress and go no further, the others are
    // kept for a failure. The periodic status lines thus cannot push an error message out of the
    // last 12.
    auto on_line = [&](const std::string& line) {
        if (auto s = parse_engine_status(line)) {
            progress.status(*s);
            return;
        }
        if (line.rfind("quelmir-driver: far field", 0) == 0)
            progress.phase("computing the far field");
        tail.push_back(line);
        if (tail.size() > 12)
            tail.pop_front();
    };
    DriverRun run = run_driver(python, folder, "driver.py", on_line, [&]() { progress.tick(); });
    // Ctrl+C is looked at before anything else, so a stopped run is not reported as a failed one
    // and its results are not read.
    if (run.end == DriverEnd::interrupted) {
        progress.clear();
        done_with_folder();
        return Refusal{interrupted, "stopped by Ctrl+C" + std::string(r.keep.empty() ? "" : ", the work kept in " + r.keep)};
    }
    std::string why;
    // The file is read only after a finished run, so results.txt from an earlier run in a kept
    // folder is not taken for the output of one that failed. A finished run whose file cannot be
    // read counts as a failure too.
    bool read = run.end == DriverEnd::finished && read_own_file(folder + "/results.txt", results);
    if (!read) {
        progress.clear();
        for (const std::string& line : tail)
            con.err << "  " << line << "\n";
        done_with_folder();
        return data(run.end == DriverEnd::not_started ? "cannot start " + python
                                                      : "openEMS failed (status " + std::to_string(run.status)
                                                            + "): its last lines are above");
    }
    char text[160];
    std::snprintf(text, sizeof text, "openEMS done in %s, %ld timesteps, energy %.1f dB",
                  duration_text(progress.elapsed()).c_str(), progress.last().timestep, progress.last().energy_dB);
    progress.finish(text);
    // The results' text is in memory by now, so the folder can go.
    done_with_folder();
    return std::nullopt;
}

std::string fixed(double v, int decimals)
{
    if (!std::isfinite(v))
        return "-";
    char text[40];
    // What would round to zero is printed as zero without a sign: -0.04 at one decimal is below
    // 0.05 in size and gives "0.0", not "-0.0".
    std::snprintf(text, sizeof text, "%.*f", decimals, std::fabs(v) < 0.5 * std::pow(10.0, -decimals) ? 0.0 : v);
    return text;
}

std::string beam(double width)
{
    // A negative width marks a pattern that does not fall to the level at all. A NaN is not below
    // 0, so it goes on to fixed and becomes "-".
    return width < 0 ? "over 360" : fixed(width * crad, 1);
}

void row(std::ostream& os, const std::string& name, const std::string& full, const std::string& model)
{
    char text[160];
    // The columns are 46, 10 and 10 wide with a blank between them; a longer name is not cut but
    // pushes its figures to the right.
    std::snprintf(text, sizeof text, "%-46s %10s %10s\n", name.c_str(), full.c_str(), model.c_str());
    os << text;
}

void write_summary(const Design& d, const Request& r, const FullWaveModel& model, const FullWaveResult& result,
                   const FeedAnalysis& full, const FeedAnalysis& aperture, const DishReport* full_dish,
                   const DishReport* aperture_dish)
{
    const char* reference = d.choke ? "table" : "aperture";
    Console& con = console();
    std::ostream& os = con.out;
    const FeedGeometry& g = d.geometry;
    // In the template's own units, whatever the menu's are.
    const UnitSystem units = d.inches ? UnitSystem::english : UnitSystem::millimetres;
    auto length = [units](double mm) { return shown_length(mm, units); };
    con.digits(5);
    if (d.choke)
        os << "\nFULL-WAVE CHECK OF CHOKE-RING FEED " << d.choke->design.name << " FOR " << d.freq << " MHz\n\n";
    else
        os << "\nFULL-WAVE CHECK OF " << (g.pyramidal ? "PYRAMIDAL" : r.dual_mode ? "DUAL-MODE CONICAL" : "CONICAL")
           << " HORN FOR " << d.freq << " MHz\n\n";
    con.digits(4);
    if (d.choke)
        os << "Circular waveguide " << length(g.guide_dia) << ", ring inside " << length(g.ring_inside_dia)
           << ", depth " << length(g.ring_depth) << ", set back " << length(g.ring_setback)
           << " (the program's table: full model at lambda/55)\n";
    else if (g.pyramidal)
        os << "Waveguide " << length(g.H_wg) << " x " << length(g.E_wg) << ", mouth "
           << length(g.H_aperture) << " x " << length(g.E_aperture) << ", axial length "
           << length(g.axial_length) << "\n";
    else
        os << "Circular waveguide " << length(g.guide_dia) << ", mouth " << length(g.mouth_dia)
           << ", axial length " << length(g.axial_length) << "\n";
    if (g.straight_length > 0)
        os << "Straight section after the cone = " << length(g.straight_length) << "\n";
    os << "openEMS: " << mesh_name(r.mesh) << " mesh (lambda/" << cells_per_wavelength(r.mesh)
       << "), quarter model of " << millions(result.cells) << " cells, walls " << fixed(model.wall, 2)
       << " mm thick, " << (g.pyramidal ? "TE10" : "TE11") << " port " << fixed(model.z_throat - model.port.z_measure, 1)
       << " mm behind the throat\n\n";
    row(os, "", "full wave", reference);
    row(os, "Directivity, dBi", fixed(full.directivity_dBi, 2), fixed(aperture.directivity_dBi, 2));
    // A choke feed for a deep dish has its beam's maximum off the axis.
    auto peak = [](const FeedAnalysis& a) {
        // directivity_dBi is the value on the axis, so the peak adds the ratio of the strongest
        // power to that of the first sample, E[0]. A maximum of twice the power on the axis adds
        // 3.0 dB; a beam strongest on its axis adds nothing.
        return a.directivity_dBi + 10 * std::log10(peak_power(a.pattern) / std::norm(a.pattern.E[0]));
    };
    // Without a table the pattern is empty and has no E[0], so peak must not be called for it.
    row(os, "Peak directivity, dBi", fixed(peak(full), 2), aperture.pattern.E.empty() ? "-" : fixed(peak(aperture), 2));
    const struct {
        const char* name;
        const PlaneFigures& f;
        const PlaneFigures& a;
    } planes[] = {{"E-plane", full.E, aperture.E}, {"H-plane", full.H, aperture.H}, {"45 degrees", full.D45, aperture.D45}};
    for (const auto& p : planes) {
        row(os, std::string(p.name) + " -3 dB beamwidth, degrees", beam(p.f.bw3), beam(p.a.bw3));
        row(os, std::string(p.name) + " -10 dB beamwidth, degrees", beam(p.f.bw10), beam(p.a.bw10));
    }
    double lam = g.wavelength;
    row(os, "E-plane phase centre, wavelengths inside mouth", fixed(full.E.phase_centre_mm / lam, 2),
        fixed(aperture.E.phase_centre_mm / lam, 2));
    row(os, "H-plane phase centre, wavelengths inside mouth", fixed(full.H.phase_centre_mm / lam, 2),
        fixed(aperture.H.phase_centre_mm / lam, 2));
    // The aperture model radiates nothing straight back.
    row(os, "Back radiation at 180 degrees, dB below peak", fixed(full.D45_dB.back(), 1),
        d.choke ? fixed(aperture.D45_dB.back(), 1) : "none");
    double s11 = std::abs(s11_at(result, model.frequency));
    // 20 and not 10, because S11 is an amplitude: 0.1 is -20.0 dB. An S11 of exactly 0 gives minus
    // infinity, which fixed shows as "-". The reference has no port to compare with.
    row(os, "|S11| at the waveguide port, dB", fixed(20 * std::log10(s11), 1), "-");
    // Both are null unless --fd was given, and the table then ends with the feed's own figures.
    if (!full_dish || !aperture_dish)
        return;
    const DishReport& f = *full_dish;
    const DishReport& a = *aperture_dish;
    os << "\nCentre-fed dish with f/D = " << fixed(f.f_over_D, 3)
       << ", each pattern's phase centre at the focus (edge at " << fixed(f.dish.edge_angle * crad, 1)
       << " degrees)\n";
    row(os, "Feed's phase centre, wavelengths inside mouth", fixed(full.focus_mm / lam, 2), fixed(aperture.focus_mm / lam, 2));
    row(os, "Edge taper E-plane, dB", fixed(f.taper_E_dB, 1), fixed(a.taper_E_dB, 1));
    row(os, "Edge taper H-plane, dB", fixed(f.taper_H_dB, 1), fixed(a.taper_H_dB, 1));
    row(os, "Spillover efficiency, %", fixed(100 * f.dish.spillover, 1), fixed(100 * a.dish.spillover, 1));
    row(os, "Illumination efficiency, %", fixed(100 * f.dish.illumination(), 1), fixed(100 * a.dish.illumination(), 1));
    row(os, "Aperture efficiency, %", fixed(100 * f.dish.aperture, 1), fixed(100 * a.dish.aperture, 1));
    if (r.diameter)
        row(os, "Gain of a dish of " + fixed(*r.diameter, 0) + " mm, dBi",
            fixed(dish_gain_dBi(f.dish.aperture, *r.diameter, lam), 2),
            fixed(dish_gain_dBi(a.dish.aperture, *r.diameter, lam), 2));
    row(os, "Best f/D (" + fixed(best_fd_from, 2) + " to " + fixed(best_fd_to, 0) + ")", fixed(f.best.f_over_D, 3),
        fixed(a.best.f_over_D, 3));
    row(os, "Aperture efficiency at the best f/D, %", fixed(100 * f.best.dish.aperture, 1),
        fixed(100 * a.best.dish.aperture, 1));
}

// Needs focal and width, and a height that check has accepted, since the result of
// clearance_from_height is dereferenced untested. With neither height nor clearance the rim starts
// at the axis, clearance 0.
OffsetReflector offset_of(const Request& r)
{
    OffsetReflector dish{*r.focal, *r.width, 0};
    dish.clearance = r.height ? *clearance_from_height(*r.focal, *r.width, *r.height) : r.clearance.value_or(0);
    return dish;
}

void write_offset(const Request& r, const OffsetReport& f, const OffsetReport* a)
{
    std::ostream& os = console().out;
    os << "\nOffset dish: focal length " << fixed(f.dish.focal, 1) << " mm, projected aperture " << fixed(f.dish.width, 1)
       << " mm, clearance " << fixed(f.dish.clearance, 1) << " mm; the feed aimed " << fixed(f.aim * crad, 1)
       << " degrees from the axis" << (r.aim ? "" : " (the rim's bisector)") << ", each pattern's phase centre at the "
       << "focus\n";
    // Takes the member to read, so one function fills the second column and gives "-" when there
    // is no reference. The scale is 100 for an efficiency shown in percent and 1 for a gain
    // already in dBi.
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

std::string title_of(const Design& d, const Request& r, std::string& subtitle)
{
    const FeedGeometry& g = d.geometry;
    std::ostringstream title, sub;
    // Five significant digits show 10368 whole; four would turn it into 1.037e+04.
    title.precision(5);
    title << "Full-wave check: " << (d.choke ? "choke-ring feed " + d.choke->design.name + " for"
                                     : g.pyramidal ? std::string("pyramidal horn for") : r.dual_mode ? "dual-mode conical horn for"
                                     : std::string("conical horn for"))
          << " " << d.freq << " MHz";
    sub << "openEMS, " << mesh_name(r.mesh) << " mesh (heavy lines) against "
        << (d.choke ? "the program's table" : "the aperture model") << " (thin lines)";
    subtitle = sub.str();
    return title.str();
}

}  // namespace

int simulate_command(const std::vector<std::string>& args, Paper paper)
{
    Console& con = console();
    // Answered before parse, which refuses a help word among other arguments.
    if (help_alone(args)) {
        con.out << "Usage:\n" << simulate_usage;
        return 0;
    }
    Request r;
    if (auto refusal = parse(args, r))
        return refuse(*refusal);
    // Comes after parse, so a wrong command line gets status 2 even where the engine cannot run,
    // and before the template is read.
    if (!full_wave_runs_here)
        return refuse(data("the full-wave check needs openEMS, which this Windows program cannot run: it is not "
                           "available in the Windows program; on Linux, apt-get install openems python3-openems"));
    Design d;
    auto refusal = read_design(r, d);
    // check works on the geometry that read_design fills, so it runs only when that succeeded.
    if (!refusal)
        refusal = check(r, d);
    if (refusal)
        return refuse(*refusal);
    const FeedGeometry& g = d.geometry;
    // Needed even when the results come from the cache: the summary takes the wall, the port's
    // place and the frequency from the model.
    FullWaveModel model = build_model(g, r.mesh);

    std::string key = cache_key(d.bytes, model_options(d, r));
    std::string cache = cache_folder();
    // Empty when there is no cache folder; the run then goes ahead with nothing read from a cache
    // or written to one.
    std::string cached = cache.empty() ? "" : cache + "/" + key + ".txt";
    std::string results;
    // With --keep the cache is not read, because only a real run leaves the model and the fields
    // in that folder. Its results are still stored for later.
    bool from_cache = r.keep.empty() && !cached.empty() && read_own_file(cached, results);
    std::string why;
    // A cached file that cannot be parsed leaves result empty, so it leads to a new run that
    // writes over it and not to an error.
    std::optional<FullWaveResult> result = from_cache ? parse_results(results, why) : std::nullopt;
    if (!result) {
        if (auto failed = run_model(model, r, results))
            return refuse(*failed);
        result = parse_results(results, why);
        if (!result)
            return refuse(data("the full-wave results cannot be read: " + why));
        // Stored only after they have been parsed, so unreadable results do not enter the cache. A
        // write that fails is passed over: the next check just runs the model again.
        if (!cached.empty())
            write_own_file(cached, results);
    } else {
        con.err << "quelmir simulate: the full-wave results of an earlier run of this model\n";
    }

    bool have_reference = true;
    FeedAnalysis model_feed = reference_of(d, r.dual_mode, have_reference);
    FeedAnalysis full = analyse_pattern(fullwave_pattern(*result, g.wavelength));
    // Stops before any output is made, as NaN or infinite figures would otherwise fill the table
    // and the plot.
    if (!finite(full))
        return refuse(data("the full-wave far field gives no pattern: the run did not converge"));
    std::optional<DishReport> full_dish, model_dish;
    if (r.fd) {
        full_dish = analyse_dish(full, *r.fd);
        model_dish = have_reference ? analyse_dish(model_feed, *r.fd) : unknown_dish();
    }
    std::string plot;
    if (!r.plot.empty()) {
        std::string subtitle;
        std::string title = title_of(d, r, subtitle);
        Drawing drawn;
        // The plot is built in memory before the output file is opened. Without a reference the
        // last argument is null and the full-wave pattern is handed over alone.
        std::string postscript = pattern_plot(full, full_dish ? &*full_dish : nullptr, title, subtitle, &drawn,
                                              have_reference ? &model_feed : nullptr);
        plot = plot_file(r.plot, postscript, drawn.pages.empty() ? DrawnPage() : drawn.pages.front(), paper);
    }
    OutputFile file;
    // Has to come before the open, so that the template is not opened as the plot's output file.
    if (!r.plot.empty() && same_file(r.plot, r.file))
        return refuse(usage("-o " + r.plot + " would replace the template it reads"));
    if (!r.plot.empty() && file.open(r.plot))
        return refuse(data("cannot create the plot file " + r.plot));
    write_summary(d, r, model, *result, full, model_feed, full_dish ? &*full_dish : nullptr,
                  model_dish ? &*model_dish : nullptr);
    if (r.focal) {
        // From degrees to radians, as the report works in them. An empty aim is passed on, and the
        // feed then points along the bisector of the rim.
        std::optional<double> aim = r.aim ? std::optional<double>(*r.aim / crad) : std::nullopt;
        OffsetReport f = analyse_offset(full, offset_of(r), aim);
        std::optional<OffsetReport> a;
        if (have_reference)
            a = analyse_offset(model_feed, offset_of(r), aim);
        write_offset(r, f, a ? &*a : nullptr);
    }
    // Flushed before the stream is tested, since an error such as a full disk may show only when
    // the buffer is written out.
    con.flush();
    int status = 0;
    if (!con.out) {
        con.err << "quelmir simulate: could not write the summary to the standard output\n";
        status = bad_data;
    }
    if (!r.plot.empty()) {
        // Written even when the summary failed: the two outputs are independent, and a failure of
        // either one makes the status 1.
        file.stream() << plot;
        if (!commit_output(file))
            status = bad_data;
    }
    return status;
}
