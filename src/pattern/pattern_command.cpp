#include "pattern/pattern_command.h"

#include "antenna/constants.h"
#include "conical/dual_mode.h"
#include "horn/phase_center.h"
#include "pattern/feed_analysis.h"
#include "console/console.h"
#include "console/files.h"
#include "pattern/pattern_plot.h"
#include "postscript/template_lines.h"
#include "print/file_marks.h"
#include "print/plot_file.h"
#include "postscript/template_reader.h"
#include "console/output_file.h"
#include "console/units.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <ostream>
#include <sstream>

const char* const pattern_usage =
    "  quelmir pattern FILE [OPTION]...\n"
    "  quelmir pattern --freq MHZ --guide-h L --guide-e L --mouth-h L --mouth-e L --length L [OPTION]...\n"
    "  quelmir pattern --freq MHZ --guide-dia L --mouth-dia L --length L [OPTION]...\n"
    "\n"
    "The far-field pattern of a pyramidal or conical horn: E-plane, H-plane and\n"
    "45-degree cuts, beamwidths, directivity and phase centres, and with --fd how\n"
    "it illuminates a centre-fed dish. The horn comes from a template FILE that\n"
    "quelmir wrote (H, E, F: pyramidal; C, G, W: conical), in its own units, or\n"
    "from its dimensions: the waveguide's inside (H and E) or diameter, the mouth,\n"
    "and the axial length from the waveguide to the mouth.\n"
    "  --freq MHZ      frequency in MHz\n"
    "  --guide-h L, --guide-e L, --mouth-h L, --mouth-e L   pyramidal horn\n"
    "  --guide-dia L, --mouth-dia L                         conical horn\n"
    "  --length L      axial length\n"
    "  --straight L    a conical horn's straight output section of the mouth's\n"
    "                  diameter after the cone; the mouth is at its end (0: none)\n"
    "  --inches        lengths typed and shown in inches (an inch template is\n"
    "                  shown in inches and its --diameter typed in inches)\n"
    "  --mm            lengths typed in mm, also for an inch template\n"
    "  --dual-mode     a conical horn as a dual-mode feed (TE11 with TM11), with\n"
    "                  the straight section W gives it unless --straight says\n"
    "                  otherwise; give it for a W template, which reads as a\n"
    "                  plain cone\n"
    "  --fd F          f/D of a centre-fed dish: edge taper, spillover and\n"
    "                  illumination efficiency, and the best f/D for this feed\n"
    "  --diameter L    with --fd: the dish's diameter, for its gain\n"
    "  --table         the pattern in columns instead of the summary: angle,\n"
    "                  E-plane, H-plane, 45 degrees, in dB below the peak\n"
    "  -o PLOT         plot of the pattern (and the efficiencies): PostScript, or\n"
    "                  PDF or SVG for a name ending in .pdf or .svg\n"
    "Lengths L are in mm unless --inches, in inches for an inch template unless --mm.\n"
    "Status 0, 1 for bad data or an output that could not be written, 2 for a usage error.\n";

namespace {

// The largest mouth computed, in wavelengths: beyond it the sampling this
// needs would take seconds, and no feed is that large.
constexpr double largest_mouth = 50;
// The longest horn, in wavelengths along the axis: well beyond the optimum
// horn of a 50-wavelength mouth (about 1,250). Far longer ones once gave
// the menu's phase centre as -2.3e10 wavelengths.
constexpr double longest_horn = 10000;
// The largest lag of the flare's spherical phase at the rim of the mouth,
// in wavelengths. A flare that opens faster is nearly a flat step, where
// the quadratic phase of aperture theory no longer holds, and its
// quadrature would need nodes without end.
constexpr double largest_rim_lag = 10;
// A template file larger than this is none of the program's: a horn
// template is a few kB and the largest dish template below 1 MB.
constexpr std::size_t largest_template = 8u << 20;

// A refusal: the message and the exit status.
struct Refusal {
    int status;
    std::string why;
};

constexpr int bad_usage = 2;
constexpr int bad_data = 1;

Refusal usage(const std::string& why) { return Refusal{bad_usage, why + " (see quelmir --help)"}; }
Refusal data(const std::string& why) { return Refusal{bad_data, why}; }

struct Request {
    std::string file;
    std::map<std::string, double> lengths;  // the dimension options, in the typed units
    std::optional<double> freq, fd, diameter;
    bool inches = false;           // --inches: typed lengths in inches
    bool mm = false;               // --mm: typed lengths in mm, also for an inch template
    bool template_inches = false;  // the template read was written in inches: shown in inches
    bool dual_mode = false;
    bool table = false;
    std::string plot;
};

const char* const length_options[] = {"--guide-h", "--guide-e", "--mouth-h", "--mouth-e", "--guide-dia",
                                      "--mouth-dia", "--length", "--straight", "--diameter"};

bool is_length_option(const std::string& name)
{
    for (const char* o : length_options)
        if (name == o)
            return true;
    return false;
}

// A whole argument that is a decimal number in range, by the rule the
// template reader keeps for its lines.
std::optional<double> number(const std::string& text, bool& out_of_range)
{
    out_of_range = false;
    if (!is_decimal_number(text))
        return std::nullopt;
    char* end = nullptr;
    double v = 0;
    if (!in_range_number(text.c_str(), end, v)) {
        out_of_range = true;
        return std::nullopt;
    }
    return v;
}

std::optional<Refusal> parse(const std::vector<std::string>& args, Request& r)
{
    for (std::size_t i = 0; i < args.size(); ++i) {
        std::string name = args[i];
        std::optional<std::string> value;
        auto eq = name.find('=');
        if (name.compare(0, 2, "--") == 0 && eq != std::string::npos) {
            value = name.substr(eq + 1);
            name = name.substr(0, eq);
        }
        if (name == "--help" || name == "-h")
            return usage(name + " goes alone: quelmir pattern --help");
        if (name == "--inches" || name == "--mm" || name == "--dual-mode" || name == "--table") {
            if (value)
                return usage(name + " takes no value");
            (name == "--inches" ? r.inches : name == "--mm" ? r.mm : name == "--table" ? r.table : r.dual_mode) = true;
            continue;
        }
        bool numeric = name == "--freq" || name == "--fd" || is_length_option(name);
        if (numeric || name == "-o") {
            if (!value) {
                if (i + 1 == args.size())
                    return usage(name + " needs a value");
                value = args[++i];
            }
            if (name == "-o") {
                if (value->empty())
                    return usage("-o needs a file name");
                r.plot = *value;
                continue;
            }
            bool out_of_range = false;
            std::optional<double> v = number(*value, out_of_range);
            if (!v) {
                std::string hint = out_of_range ? " (out of range: beyond 1.8e308 or nearer 0 than 2.2e-308)"
                                   : value->find(',') != std::string::npos ? " (the decimal mark is a point)"
                                                                           : "";
                return usage(name + " takes a number, not '" + *value + "'" + hint);
            }
            if (name == "--freq")
                r.freq = v;
            else if (name == "--fd")
                r.fd = v;
            else if (name == "--diameter")
                r.diameter = v;
            else
                r.lengths[name] = *v;
            continue;
        }
        if (!name.empty() && name[0] == '-' && name != "-")
            return usage("unknown option '" + name + "'");
        if (!r.file.empty())
            return usage("one template file at a time, not also '" + name + "'");
        r.file = name;
    }
    if (r.diameter && !r.fd)
        return usage("--diameter needs --fd as well");
    if (r.inches && r.mm)
        return usage("--inches or --mm, not both");
    return std::nullopt;
}

struct Design {
    bool pyramidal = true;
    PyramidDimensions pyramid;
    ConeDimensions cone;
    double freq = 0;
    // The menu's own phase centres, as a template gives them: the menu's
    // figure in its wavelengths, only ever shown as it stands; NaN when the
    // horn came from options.
    double menu_E = NAN, menu_H = NAN;
};

bool has(const Request& r, const char* name) { return r.lengths.count(name) != 0; }

std::optional<Refusal> design_from_options(const Request& r, Design& d)
{
    bool pyramidal = has(r, "--guide-h") || has(r, "--guide-e") || has(r, "--mouth-h") || has(r, "--mouth-e");
    bool conical = has(r, "--guide-dia") || has(r, "--mouth-dia");
    if (pyramidal && conical)
        return usage("give a pyramidal horn (--guide-h ...) or a conical one (--guide-dia ...), not both");
    if (pyramidal && has(r, "--straight"))
        return usage("--straight is for conical horns");
    if (!pyramidal && !conical && !r.freq && !has(r, "--length"))
        return usage("no horn: give a template file or the horn's dimensions");
    if (!pyramidal && !conical)
        return usage("give the waveguide and the mouth: --guide-h, --guide-e, --mouth-h, --mouth-e, or "
                     "--guide-dia, --mouth-dia");
    std::vector<const char*> need = {"--length"};
    if (pyramidal)
        need.insert(need.begin(), {"--guide-h", "--guide-e", "--mouth-h", "--mouth-e"});
    else
        need.insert(need.begin(), {"--guide-dia", "--mouth-dia"});
    if (!r.freq)
        return usage(std::string(pyramidal ? "a pyramidal" : "a conical") + " horn needs --freq as well");
    for (const char* n : need)
        if (!has(r, n))
            return usage(std::string(pyramidal ? "a pyramidal" : "a conical") + " horn needs " + n + " as well");
    auto mm = [&](const char* n) { return length_in_mm(r.lengths.at(n), r.inches); };
    d.pyramidal = pyramidal;
    d.freq = *r.freq;
    if (pyramidal) {
        d.pyramid.H_wg = mm("--guide-h");
        d.pyramid.E_wg = mm("--guide-e");
        d.pyramid.H_aperture = mm("--mouth-h");
        d.pyramid.E_aperture = mm("--mouth-e");
        d.pyramid.axial_length = mm("--length");
    } else {
        d.cone.guide_dia = mm("--guide-dia");
        d.cone.mouth_dia = mm("--mouth-dia");
        d.cone.axial_length = mm("--length");
        if (has(r, "--straight"))
            d.cone.straight_length = mm("--straight");
    }
    return std::nullopt;
}

bool starts_as_template(const std::filesystem::path& file)
{
    std::ifstream f(file, std::ios::binary);
    std::string head(std::char_traits<char>::length(template_line::header), '\0');
    return f.read(&head[0], static_cast<std::streamsize>(head.size())) && head == template_line::header;
}

// For a file written beside a template, the line that names the template
// to give instead.
std::string companion_refusal(const std::string& file, Companion kind)
{
    namespace fs = std::filesystem;
    fs::path given(file);
    std::string stem = given.stem().string();
    if (kind == Companion::tiles) {
        auto at = stem.size() >= 6 ? stem.rfind("-tiles") : std::string::npos;
        if (at != std::string::npos && at + 6 == stem.size()) {
            fs::path t = given;
            t.replace_filename(stem.substr(0, at) + given.extension().string());
            return file + " holds the sheets that print a template: give the template, " + t.string();
        }
        return file + " holds the sheets that print a template: give the template, named as this file "
                      "without -tiles";
    }
    if (kind == Companion::plot)
        return file + " is a plot of this command: give the template the horn came from";
    const char* what = kind == Companion::pdf ? "a PDF" : kind == Companion::svg ? "an SVG drawing" : "a DXF drawing";
    // NAME-2.svg is the second page of NAME's drawing.
    auto dash = stem.rfind('-');
    if (kind != Companion::pdf && dash != std::string::npos && dash + 1 < stem.size()
        && stem.find_first_not_of("0123456789", dash + 1) == std::string::npos)
        stem.erase(dash);
    fs::path folder = given.parent_path();
    try {
        std::error_code error;
        fs::directory_iterator e(folder.empty() ? fs::path(".") : folder, error), end;
        for (; !error && e != end; e.increment(error)) {
            std::error_code ignored;
            if (e->is_regular_file(ignored) && e->path().stem().string() == stem && e->path() != given
                && starts_as_template(e->path())) {
                fs::path t = given;
                t.replace_filename(e->path().filename());
                return file + " is " + what + " written beside a template: give the template, " + t.string();
            }
        }
    } catch (const std::exception&) {
        // A name the system cannot convert: the sibling is only a hint.
    }
    fs::path t = given;
    t.replace_filename(stem + ".PS");
    return file + " is " + what + " written beside a template: give the template (" + t.string() + ")";
}

std::optional<Refusal> design_from_file(Request& r, Design& d)
{
    if (!r.lengths.empty() || r.freq) {
        std::string given = r.freq ? "--freq" : r.lengths.begin()->first;
        return usage("a template file gives the horn: " + given + " does not go with it");
    }
    if (is_directory(r.file))
        return data(r.file + " is a directory: give a template file");
    std::ifstream f(r.file, std::ios::binary);
    if (!f)
        return data("cannot read " + r.file);
    // Read no more than one byte past the bound: a device such as
    // /dev/zero never ends.
    std::string text(largest_template + 1, '\0');
    f.read(&text[0], static_cast<std::streamsize>(text.size()));
    if (f.bad())
        return data("cannot read " + r.file);
    text.resize(static_cast<std::size_t>(f.gcount()));
    Companion companion = companion_kind(text);
    if (companion != Companion::none)
        return data(companion_refusal(r.file, companion));
    if (text.size() > largest_template)
        return data(r.file + " is larger than any template this program writes (8 MB)");
    std::string why;
    TemplateDesign t = read_template(text, why);
    if (t.shape == HornShape::none)
        return data(r.file + ": " + why);
    r.template_inches = t.inches;
    d.freq = t.freq;
    d.pyramidal = t.shape == HornShape::pyramidal;
    d.pyramid = PyramidDimensions{0, t.H_wg, t.E_wg, t.H_aperture, t.E_aperture, t.axial_length};
    d.cone = ConeDimensions{0, t.guide_dia, t.mouth_dia, t.axial_length, false, 0};
    d.menu_E = t.E_phase_center;
    d.menu_H = t.H_phase_center;
    return std::nullopt;
}

// The physical checks, on the lengths in mm.
std::optional<Refusal> check(Design& d, const Request& r)
{
    if (r.dual_mode && d.pyramidal)
        return usage("--dual-mode is for conical horns");
    if (!(d.freq > 0))
        return data("the frequency must be above 0 MHz");
    double wavelength = c / (d.freq * 1000.0);
    if (!(wavelength > 0) || !std::isfinite(wavelength))
        return data("the frequency is out of range");
    auto positive = [](double v) { return v > 0 && std::isfinite(v); };
    if (d.pyramidal) {
        PyramidDimensions& h = d.pyramid;
        h.wavelength = wavelength;
        if (!positive(h.H_wg) || !positive(h.E_wg) || !positive(h.H_aperture) || !positive(h.E_aperture))
            return data("the waveguide and the mouth must be larger than 0");
        if (h.H_aperture < h.H_wg || h.E_aperture < h.E_wg)
            return data("the mouth is smaller than its waveguide");
        if (h.H_wg * 2 <= wavelength)
            return data("the waveguide is below cutoff: its H-plane width must exceed half a wavelength");
        if (std::hypot(h.H_aperture, h.E_aperture) > largest_mouth * wavelength)
            return data("the mouth is more than 50 wavelengths across: beyond what this command computes");
    } else {
        ConeDimensions& h = d.cone;
        h.wavelength = wavelength;
        h.dual_mode = r.dual_mode;
        if (!positive(h.guide_dia) || !positive(h.mouth_dia))
            return data("the waveguide and the mouth must be larger than 0");
        if (h.mouth_dia < h.guide_dia)
            return data("the mouth is smaller than its waveguide");
        // TE11 is cut off at 1.706 diameters, TM11 at 0.82.
        if (1.706 * h.guide_dia <= wavelength)
            return data("the circular waveguide is below cutoff: its diameter must exceed 0.586 wavelength");
        if (h.dual_mode && 0.82 * h.mouth_dia <= wavelength)
            return data("the mouth is too small to carry TM11 for a dual-mode feed (1.22 wavelengths at least)");
        // The dual-mode feed as W builds it: the cone, then the straight
        // section in which the two modes slip into phase, unless the length
        // of that section is given (0 for the bare cone). A template only
        // draws the cone, so its section is always W's own.
        if (h.dual_mode && !has(r, "--straight")
            && !dual_mode_phasing_section(h.mouth_dia, wavelength, h.straight_length))
            return data("the mouth is too small to carry TM11 for a dual-mode feed (1.22 wavelengths at least)");
        if (h.mouth_dia > largest_mouth * wavelength)
            return data("the mouth is more than 50 wavelengths across: beyond what this command computes");
    }
    double length = d.pyramidal ? d.pyramid.axial_length : d.cone.axial_length;
    if (!positive(length))
        return data("the axial length must be larger than 0");
    if (!d.pyramidal && !(d.cone.straight_length >= 0 && std::isfinite(d.cone.straight_length)))
        return data("the straight section must be 0 or longer");
    double straight = d.pyramidal ? 0.0 : d.cone.straight_length;
    if (length + straight > longest_horn * wavelength)
        return data("the horn is more than 10,000 wavelengths long: beyond what this command computes");
    // The spherical phase at the rim, a^2 / (2 R) over the wavelength, R
    // from the flare's apex to the mouth.
    auto rim_lag = [&](double guide, double mouth) {
        double R = apex_distance(guide, mouth, length);
        return std::isfinite(R) ? (mouth / 2) * (mouth / 2) / (2 * R) / wavelength : 0.0;
    };
    double lag = d.pyramidal ? std::max(rim_lag(d.pyramid.H_wg, d.pyramid.H_aperture),
                                        rim_lag(d.pyramid.E_wg, d.pyramid.E_aperture))
                             : rim_lag(d.cone.guide_dia, d.cone.mouth_dia);
    if (!(lag <= largest_rim_lag))
        return data("the flare opens too fast for its length: its phase lags more than 10 wavelengths at the "
                    "rim of the mouth, beyond what this command computes");
    if (r.fd && !(*r.fd > 0))
        return data("the f/D must be larger than 0");
    if (r.diameter && !positive(*r.diameter))
        return data("the dish diameter must be larger than 0");
    return std::nullopt;
}

std::string plain_length(double mm)
{
    std::ostringstream os;
    os.precision(4);
    os << user_length(mm) << " " << unit_symbol();
    return os.str();
}

double degrees(double radians) { return radians * crad; }

// A centre in the mouth to within a ten-thousandth of a wavelength is
// shown as 0, not as "-0" or "3e-13".
double unsigned_zero(double x) { return std::fabs(x) < 1e-4 ? 0.0 : x; }

void write_beam(std::ostream& os, const char* plane, const PlaneFigures& f)
{
    os << plane << ": -3 dB beamwidth = ";
    if (f.bw3 < 0)
        os << "over 360";
    else
        os << degrees(f.bw3);
    os << " degrees, -10 dB beamwidth = ";
    if (f.bw10 < 0)
        os << "over 360";
    else
        os << degrees(f.bw10);
    os << " degrees\n";
}

// The menu's figure for one plane of a pyramidal horn: the same Fresnel
// formula over the slant length of the walls, in wavelengths; `trusted`
// false where the menu's own checks of its bounds would call it a bug or
// an excessive error (a horn so long that its phase error is lost in the
// formula's rounding).
double menu_phase_centre(char plane, double mouth, double guide, double wavelength, double length, bool& trusted)
{
    PhaseCentreBounds b = phase_centre_bounds(plane, mouth, guide, wavelength, length);
    bool bug = std::fabs(b.dmax) - std::fabs(b.dmin) != std::fabs(b.dmax - b.dmin);
    bool excessive = b.PC / 16 < std::fabs(b.dmax - b.dmin) && b.large_mouth;
    trusted = !b.evaluated || !(bug || excessive);
    return b.PC;
}

// A typed length is in the units the output shows: inches for an inch
// template unless --mm says otherwise.
bool typed_in_inches(const Request& r) { return r.inches || (r.template_inches && !r.mm); }

void write_summary(const Design& d, const FeedAnalysis& a, const DishReport* dish, const Request& r,
                   const ConeAperture* cone)
{
    Console& con = console();
    std::ostream& os = con.out;
    con.digits(5);
    if (d.pyramidal) {
        const PyramidDimensions& h = d.pyramid;
        os << "\nPATTERN OF PYRAMIDAL HORN FOR " << d.freq << " MHz\n\n";
        con.digits(4);
        os << "Waveguide H-plane = " << shown_length(h.H_wg) << "\n"
           << "Waveguide E-plane = " << shown_length(h.E_wg) << "\n"
           << "H-plane aperture = " << shown_length(h.H_aperture) << "\n"
           << "E-plane aperture = " << shown_length(h.E_aperture) << "\n"
           << "Axial length = " << shown_length(h.axial_length) << "\n";
    } else {
        const ConeDimensions& h = d.cone;
        os << "\nPATTERN OF " << (h.dual_mode ? "DUAL-MODE " : "") << "CONICAL HORN FOR " << d.freq << " MHz\n\n";
        con.digits(4);
        os << "Circular waveguide diameter = " << shown_length(h.guide_dia) << "\n"
           << "Aperture diameter = " << shown_length(h.mouth_dia) << "\n"
           << "Axial length = " << shown_length(h.axial_length) << "\n";
        if (h.straight_length > 0)
            os << "Straight section after the cone = " << shown_length(h.straight_length) << "\n";
        if (h.dual_mode && cone) {
            con.digits(3);
            double lag = std::round(-degrees(cone->tm11_phase()));
            if (lag == 0)
                os << "TM11 in phase with TE11 at the mouth";
            else
                os << "TM11 " << std::fabs(lag) << " degrees " << (lag > 0 ? "behind" : "ahead of")
                   << " TE11 at the mouth";
            os << ", with " << 100 * cone->tm11_power_share()
               << " % of the power of the two modes, for equal E- and H-plane beams\n";
        }
    }
    con.digits(3);
    os << "\nDirectivity = " << a.directivity_dBi << " dBi\n\n";
    write_beam(os, "E-plane", a.E);
    write_beam(os, "H-plane", a.H);
    write_beam(os, "45 degrees", a.D45);
    os << "\nPhase centres from the far-field phase over each plane's -10 dB beam:\n";
    if (!d.pyramidal && d.cone.straight_length > 0)
        os << "(measured from the mouth, the open end of the straight section)\n";
    else if (!d.pyramidal && d.cone.dual_mode)
        os << "(measured from the wide end of the cone, taken as the mouth: no straight section after it is "
              "modelled)\n";
    else
        os << "(measured from the mouth, the plane of the horn's open end)\n";
    const PyramidDimensions& h = d.pyramid;
    // A template's own figures are the menu's exactly; its rounded lengths
    // would give them only to about the last digit.
    double menu_E = d.menu_E, menu_H = d.menu_H;
    bool trusted_E = true, trusted_H = true;
    if (d.pyramidal && !std::isfinite(menu_E))
        menu_E = menu_phase_centre('E', h.E_aperture, h.E_wg, h.wavelength, h.axial_length, trusted_E);
    if (d.pyramidal && !std::isfinite(menu_H))
        menu_H = menu_phase_centre('H', h.H_aperture, h.H_wg, h.wavelength, h.axial_length, trusted_H);
    const struct {
        const char* name;
        double centre;
        double menu;
        bool trusted;
    } planes[] = {{"E", a.E.phase_centre_mm / a.pattern.wavelength, menu_E, trusted_E},
                  {"H", a.H.phase_centre_mm / a.pattern.wavelength, menu_H, trusted_H}};
    for (const auto& p : planes) {
        os << p.name << "-plane phase centre is " << unsigned_zero(p.centre) << " wavelengths inside horn mouth";
        if (std::isfinite(p.menu))
            os << " (menu: " << unsigned_zero(p.menu) << (p.trusted ? "" : ", beyond its formula's accuracy") << ")";
        os << "\n";
    }
    if (!dish)
        return;

    double wavelength = a.pattern.wavelength;
    os << "\nCENTRE-FED DISH WITH f/D = " << dish->f_over_D << "\n\n";
    os << "Feed's phase centre at the focus: " << unsigned_zero(a.focus_mm / wavelength)
       << " wavelengths inside horn mouth = " << shown_length(unsigned_zero(a.focus_mm)) << "\n";
    os << "Edge angle = " << degrees(dish->dish.edge_angle) << " degrees from the axis\n"
       << "Space attenuation = " << dish->space_attenuation_dB << " dB\n"
       << "Feed pattern at the edge: E-plane " << dish->feed_E_dB << " dB, H-plane " << dish->feed_H_dB
       << " dB\n"
       << "Edge taper with space attenuation: E-plane " << dish->taper_E_dB << " dB, H-plane "
       << dish->taper_H_dB << " dB\n"
       << "Spillover efficiency = " << 100 * dish->dish.spillover << " %\n"
       << "Illumination efficiency = " << 100 * dish->dish.illumination() << " %\n"
       << "Aperture efficiency (their product) = " << 100 * dish->dish.aperture << " %\n";
    if (r.diameter) {
        double mm = length_in_mm(*r.diameter, typed_in_inches(r));
        con.digits(4);
        os << "Gain of a dish of " << shown_length(mm) << " diameter = ";
        con.digits(3);
        os << dish_gain_dBi(dish->dish.aperture, mm, wavelength) << " dBi\n";
    }
    os << "\nBest f/D for this feed (" << best_fd_from << " to " << best_fd_to << ") = " << dish->best.f_over_D;
    if (dish->best.f_over_D == best_fd_from || dish->best.f_over_D == best_fd_to)
        os << ", at the end of the range searched";
    os << ", aperture efficiency " << 100 * dish->best.dish.aperture << " %\n";
}

void write_table(const FeedAnalysis& a)
{
    Console& con = console();
    std::ostream& os = con.out;
    os << "# angle E-plane H-plane 45-degrees (degrees; dB below the peak)\n";
    const FeedPattern& p = a.pattern;
    int per_degree = p.steps_90 / 90;
    for (int deg = 0; deg <= 90; ++deg) {
        auto i = static_cast<std::size_t>(deg * per_degree);
        con.digits(4);
        os << deg << " " << a.E_dB[i] << " " << a.H_dB[i] << " " << a.D45_dB[i] << "\n";
    }
}

std::string titles(const Design& d, std::string& subtitle)
{
    std::ostringstream title, sub;
    title.precision(5);
    if (d.pyramidal) {
        const PyramidDimensions& h = d.pyramid;
        title << "Feed pattern: pyramidal horn for " << d.freq << " MHz";
        sub << "Waveguide " << plain_length(h.H_wg) << " x " << plain_length(h.E_wg) << ", mouth "
            << plain_length(h.H_aperture) << " x " << plain_length(h.E_aperture) << ", axial length "
            << plain_length(h.axial_length);
    } else {
        const ConeDimensions& h = d.cone;
        title << "Feed pattern: " << (h.dual_mode ? "dual-mode " : "") << "conical horn for " << d.freq << " MHz";
        sub << "Waveguide " << plain_length(h.guide_dia) << " diameter, mouth " << plain_length(h.mouth_dia)
            << " diameter, axial length " << plain_length(h.axial_length);
        if (h.straight_length > 0)
            sub << ", straight section " << plain_length(h.straight_length);
    }
    subtitle = sub.str();
    return title.str();
}

int refuse(const Refusal& r)
{
    console().err << "quelmir pattern: " << r.why << "\n";
    return r.status;
}

}  // namespace

int pattern_command(const std::vector<std::string>& args, Paper paper)
{
    Console& con = console();
    if (args.size() == 1 && (args[0] == "--help" || args[0] == "-h")) {
        con.out << "Usage:\n" << pattern_usage;
        return 0;
    }
    Request r;
    if (auto refusal = parse(args, r))
        return refuse(*refusal);
    Design d;
    auto refusal = r.file.empty() ? design_from_options(r, d) : design_from_file(r, d);
    if (!refusal)
        refusal = check(d, r);
    if (refusal)
        return refuse(*refusal);
    if (r.inches || r.template_inches)
        set_units(UnitSystem::english);
    double diameter_mm = r.diameter ? length_in_mm(*r.diameter, typed_in_inches(r)) : 0.0;

    std::unique_ptr<Aperture> aperture;
    const ConeAperture* cone = nullptr;
    double wavelength = d.pyramidal ? d.pyramid.wavelength : d.cone.wavelength;
    if (d.pyramidal) {
        aperture = std::make_unique<PyramidAperture>(d.pyramid);
    } else {
        auto cone_aperture = std::make_unique<ConeAperture>(d.cone);
        cone = cone_aperture.get();
        aperture = std::move(cone_aperture);
    }
    FeedAnalysis a = analyse_feed(*aperture, wavelength);
    std::optional<DishReport> dish;
    if (r.fd)
        dish = analyse_dish(a, *r.fd);
    if (!finite(a))
        return refuse(data("no pattern can be computed for these dimensions"));
    if (dish && !finite(*dish))
        return refuse(data("no dish can be analysed at this f/D"));
    if (dish && r.diameter && !std::isfinite(dish_gain_dBi(dish->dish.aperture, diameter_mm, wavelength)))
        return refuse(data("no dish gain can be computed for this diameter"));

    std::string plot;
    if (!r.plot.empty()) {
        std::string subtitle;
        std::string title = titles(d, subtitle);
        Drawing drawn;
        std::string postscript = pattern_plot(a, dish ? &*dish : nullptr, title, subtitle, &drawn);
        plot = plot_file(r.plot, postscript, drawn.pages.empty() ? DrawnPage() : drawn.pages.front(), paper);
    }
    OutputFile file;
    if (!r.plot.empty() && !r.file.empty() && same_file(r.plot, r.file))
        return refuse(usage("-o " + r.plot + " would replace the template it reads"));
    if (!r.plot.empty() && !file.open(r.plot))
        return refuse(data("cannot create the plot file " + r.plot));
    if (r.table)
        write_table(a);
    else
        write_summary(d, a, dish ? &*dish : nullptr, r, cone);
    errno = 0;
    con.flush();
    int status = 0;
    if (!con.out) {
        // The plot may still be good; the summary or the table is lost.
        int reason = errno;
        con.err << "quelmir pattern: could not write the " << (r.table ? "table" : "summary")
                << " to the standard output" << (reason != 0 ? std::string(": ") + std::strerror(reason) : "")
                << "\n";
        status = bad_data;
    }
    if (!r.plot.empty()) {
        file.stream() << plot;
        if (!file.commit())
            status = bad_data;
    }
    return status;
}
