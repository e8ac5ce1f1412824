#include "pattern/pattern_command.h"

#include "antenna/constants.h"
#include "horn/phase_center.h"
#include "pattern/feed_analysis.h"
#include "shell/console.h"
#include "pattern/pattern_plot.h"
#include "postscript/plot_file.h"
#include "postscript/template_reader.h"
#include "shell/units.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <ostream>
#include <sstream>
#include <sys/stat.h>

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
    "  --inches        lengths typed and shown in inches (an inch template is\n"
    "                  shown in inches; its options are typed in mm without this)\n"
    "  --dual-mode     a conical horn as a dual-mode feed (TE11 with TM11);\n"
    "                  give it for a W template, which reads as a plain cone\n"
    "  --fd F          f/D of a centre-fed dish: edge taper, spillover and\n"
    "                  illumination efficiency, and the best f/D for this feed\n"
    "  --diameter L    with --fd: the dish's diameter, for its gain\n"
    "  --table         the pattern in columns instead of the summary: angle,\n"
    "                  E-plane, H-plane, 45 degrees, in dB below the peak\n"
    "  -o PLOT         plot of the pattern (and the efficiencies): PostScript, or\n"
    "                  PDF or SVG for a name ending in .pdf or .svg\n"
    "Lengths L are in mm unless --inches. Status 0, 1 for bad data, 2 for a usage error.\n";

namespace {

// The largest mouth computed, in wavelengths: beyond it the sampling this
// needs would take seconds, and no feed is that large.
constexpr double largest_mouth = 50;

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
    bool template_inches = false;  // the template read was written in inches: shown in inches
    bool dual_mode = false;
    bool table = false;
    std::string plot;
};

const char* const length_options[] = {"--guide-h", "--guide-e", "--mouth-h", "--mouth-e",
                                      "--guide-dia", "--mouth-dia", "--length", "--diameter"};

bool is_length_option(const std::string& name)
{
    for (const char* o : length_options)
        if (name == o)
            return true;
    return false;
}

// A whole argument that is a finite decimal number.
std::optional<double> number(const std::string& text)
{
    if (!is_decimal_number(text))
        return std::nullopt;
    errno = 0;
    double v = std::strtod(text.c_str(), nullptr);
    if (errno == ERANGE || !std::isfinite(v))
        return std::nullopt;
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
        if (name == "--inches" || name == "--dual-mode" || name == "--table") {
            if (value)
                return usage(name + " takes no value");
            (name == "--inches" ? r.inches : name == "--table" ? r.table : r.dual_mode) = true;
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
            std::optional<double> v = number(*value);
            if (!v) {
                std::string hint = value->find(',') != std::string::npos ? " (the decimal mark is a point)" : "";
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
    return std::nullopt;
}

struct Design {
    bool pyramidal = true;
    PyramidalHorn pyramid;
    ConicalHorn cone;
    double freq = 0;
    // The menu's own phase centres, as a template gives them; NaN when
    // the horn came from options.
    double menu_E = NAN, menu_H = NAN;
};

bool has(const Request& r, const char* name) { return r.lengths.count(name) != 0; }

std::optional<Refusal> design_from_options(const Request& r, Design& d)
{
    bool pyramidal = has(r, "--guide-h") || has(r, "--guide-e") || has(r, "--mouth-h") || has(r, "--mouth-e");
    bool conical = has(r, "--guide-dia") || has(r, "--mouth-dia");
    if (pyramidal && conical)
        return usage("give a pyramidal horn (--guide-h ...) or a conical one (--guide-dia ...), not both");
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
    }
    return std::nullopt;
}

std::optional<Refusal> design_from_file(Request& r, Design& d)
{
    if (!r.lengths.empty() || r.freq) {
        std::string given = r.freq ? "--freq" : r.lengths.begin()->first;
        return usage("a template file gives the horn: " + given + " does not go with it");
    }
    std::ifstream f(r.file, std::ios::binary);
    if (!f)
        return data("cannot read " + r.file);
    std::ostringstream text;
    text << f.rdbuf();
    if (f.bad())
        return data("cannot read " + r.file);
    std::string why;
    TemplateDesign t = read_template(text.str(), why);
    if (t.kind == TemplateHorn::none)
        return data(r.file + ": " + why);
    r.template_inches = t.inches;
    d.freq = t.freq;
    d.pyramidal = t.kind == TemplateHorn::pyramidal;
    d.pyramid = PyramidalHorn{0, t.H_wg, t.E_wg, t.H_aperture, t.E_aperture, t.axial_length};
    d.cone = ConicalHorn{0, t.guide_dia, t.mouth_dia, t.axial_length, false};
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
        PyramidalHorn& h = d.pyramid;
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
        ConicalHorn& h = d.cone;
        h.wavelength = wavelength;
        h.dual_mode = r.dual_mode;
        if (!positive(h.guide_dia) || !positive(h.mouth_dia))
            return data("the waveguide and the mouth must be larger than 0");
        if (h.mouth_dia < h.guide_dia)
            return data("the mouth is smaller than its waveguide");
        // TE11 is cut off at 1.706 diameters, TM11 at 0.82.
        if (1.706 * h.guide_dia <= wavelength)
            return data("the circular waveguide is below cutoff: its diameter must exceed 0.586 wavelength");
        if (r.dual_mode && 0.82 * h.mouth_dia <= wavelength)
            return data("the mouth is too small to carry TM11 for a dual-mode feed (1.22 wavelengths at least)");
        if (h.mouth_dia > largest_mouth * wavelength)
            return data("the mouth is more than 50 wavelengths across: beyond what this command computes");
    }
    double length = d.pyramidal ? d.pyramid.axial_length : d.cone.axial_length;
    if (!positive(length))
        return data("the axial length must be larger than 0");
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
// formula over the slant length of the walls, in wavelengths.
double menu_phase_centre(char plane, double mouth, double guide, double wavelength, double length)
{
    return phase_centre_bounds(plane, mouth, guide, wavelength, length).PC;
}

void write_summary(const Design& d, const FeedAnalysis& a, const DishReport* dish, const Request& r,
                   const ConicalAperture* cone)
{
    Console& con = console();
    std::ostream& os = con.out;
    con.digits(5);
    if (d.pyramidal) {
        const PyramidalHorn& h = d.pyramid;
        os << "\nPATTERN OF PYRAMIDAL HORN FOR " << d.freq << " MHz\n\n";
        con.digits(4);
        os << "Waveguide H-plane = " << shown_length(h.H_wg) << "\n"
           << "Waveguide E-plane = " << shown_length(h.E_wg) << "\n"
           << "H-plane aperture = " << shown_length(h.H_aperture) << "\n"
           << "E-plane aperture = " << shown_length(h.E_aperture) << "\n"
           << "Axial length = " << shown_length(h.axial_length) << "\n";
    } else {
        const ConicalHorn& h = d.cone;
        os << "\nPATTERN OF " << (h.dual_mode ? "DUAL-MODE " : "") << "CONICAL HORN FOR " << d.freq << " MHz\n\n";
        con.digits(4);
        os << "Circular waveguide diameter = " << shown_length(h.guide_dia) << "\n"
           << "Aperture diameter = " << shown_length(h.mouth_dia) << "\n"
           << "Axial length = " << shown_length(h.axial_length) << "\n";
        if (h.dual_mode && cone) {
            con.digits(3);
            os << "TM11 added in phase with " << 100 * cone->tm11_power_ratio()
               << " % of the TE11 power, for equal E- and H-plane beams\n";
        }
    }
    con.digits(3);
    os << "\nDirectivity = " << a.directivity_dBi << " dBi\n\n";
    write_beam(os, "E-plane", a.E);
    write_beam(os, "H-plane", a.H);
    write_beam(os, "45 degrees", a.D45);
    os << "\nPhase centres from the far-field phase over each plane's -10 dB beam:\n";
    const PyramidalHorn& h = d.pyramid;
    // A template's own figures are the menu's exactly; its rounded lengths
    // would give them only to about the last digit.
    double menu_E = d.menu_E, menu_H = d.menu_H;
    if (d.pyramidal && !std::isfinite(menu_E))
        menu_E = menu_phase_centre('E', h.E_aperture, h.E_wg, h.wavelength, h.axial_length);
    if (d.pyramidal && !std::isfinite(menu_H))
        menu_H = menu_phase_centre('H', h.H_aperture, h.H_wg, h.wavelength, h.axial_length);
    const struct {
        const char* name;
        double centre;
        double menu;
    } planes[] = {{"E", a.E.phase_centre, menu_E}, {"H", a.H.phase_centre, menu_H}};
    for (const auto& p : planes) {
        os << p.name << "-plane phase centre is " << unsigned_zero(p.centre) << " wavelengths inside horn mouth";
        if (std::isfinite(p.menu))
            os << " (menu: " << unsigned_zero(p.menu) << ")";
        os << "\n";
    }
    if (!dish)
        return;

    double wavelength = a.pattern.wavelength;
    os << "\nCENTRE-FED DISH WITH f/D = " << dish->f_over_D << "\n\n";
    os << "Feed's phase centre at the focus: " << unsigned_zero(-a.focus_mm / wavelength)
       << " wavelengths inside horn mouth = " << shown_length(unsigned_zero(-a.focus_mm)) << "\n";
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
        double mm = length_in_mm(*r.diameter, r.inches);
        con.digits(4);
        os << "Gain of a dish of " << shown_length(mm) << " diameter = ";
        con.digits(3);
        os << dish_gain_dBi(dish->dish.aperture, mm, wavelength) << " dBi\n";
    }
    os << "\nBest f/D for this feed (0.25 to 1.2) = " << dish->best.f_over_D << ", aperture efficiency "
       << 100 * dish->best.dish.aperture << " %\n";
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
        const PyramidalHorn& h = d.pyramid;
        title << "Feed pattern: pyramidal horn for " << d.freq << " MHz";
        sub << "Waveguide " << plain_length(h.H_wg) << " x " << plain_length(h.E_wg) << ", mouth "
            << plain_length(h.H_aperture) << " x " << plain_length(h.E_aperture) << ", axial length "
            << plain_length(h.axial_length);
    } else {
        const ConicalHorn& h = d.cone;
        title << "Feed pattern: " << (h.dual_mode ? "dual-mode " : "") << "conical horn for " << d.freq << " MHz";
        sub << "Waveguide " << plain_length(h.guide_dia) << " diameter, mouth " << plain_length(h.mouth_dia)
            << " diameter, axial length " << plain_length(h.axial_length);
    }
    subtitle = sub.str();
    return title.str();
}

int refuse(const Refusal& r)
{
    console().err << "quelmir pattern: " << r.why << "\n";
    return r.status;
}

bool same_file(const std::string& a, const std::string& b)
{
    struct stat sa, sb;
    return ::stat(a.c_str(), &sa) == 0 && ::stat(b.c_str(), &sb) == 0 && sa.st_dev == sb.st_dev
           && sa.st_ino == sb.st_ino;
}

}  // namespace

int pattern_command(const std::vector<std::string>& args)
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

    std::unique_ptr<Aperture> aperture;
    const ConicalAperture* cone = nullptr;
    double wavelength = d.pyramidal ? d.pyramid.wavelength : d.cone.wavelength;
    if (d.pyramidal) {
        aperture = std::make_unique<PyramidalAperture>(d.pyramid);
    } else {
        auto c = std::make_unique<ConicalAperture>(d.cone);
        cone = c.get();
        aperture = std::move(c);
    }
    FeedAnalysis a = analyse_feed(*aperture, wavelength);
    std::optional<DishReport> dish;
    if (r.fd)
        dish = analyse_dish(a, *r.fd);
    if (!finite(a))
        return refuse(data("no pattern can be computed for these dimensions"));
    if (dish && !finite(*dish))
        return refuse(data("no dish can be analysed at this f/D"));
    if (dish && r.diameter
        && !std::isfinite(dish_gain_dBi(dish->dish.aperture, length_in_mm(*r.diameter, r.inches), wavelength)))
        return refuse(data("no dish gain can be computed for this diameter"));

    std::string plot;
    if (!r.plot.empty()) {
        std::string subtitle;
        std::string title = titles(d, subtitle);
        Drawing drawn;
        std::string postscript = pattern_plot(a, dish ? &*dish : nullptr, title, subtitle, &drawn);
        plot = plot_file(r.plot, postscript, drawn.pages.empty() ? DrawnPage() : drawn.pages.front());
    }
    std::ofstream file;
    if (!r.plot.empty() && !r.file.empty() && same_file(r.plot, r.file))
        return refuse(usage("-o " + r.plot + " would replace the template it reads"));
    if (!r.plot.empty()) {
        file.open(r.plot, std::ios::binary | std::ios::trunc);
        if (!file)
            return refuse(data("cannot create the plot file " + r.plot));
    }
    if (r.table)
        write_table(a);
    else
        write_summary(d, a, dish ? &*dish : nullptr, r, cone);
    con.flush();
    if (!r.plot.empty()) {
        file << plot;
        file.close();
        if (!file) {
            std::remove(r.plot.c_str());
            return refuse(data("cannot write the plot file " + r.plot));
        }
    }
    return 0;
}
