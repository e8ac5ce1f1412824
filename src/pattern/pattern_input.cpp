#include "pattern/pattern_input.h"

#include "antenna/circular_guide.h"
#include "antenna/constants.h"
#include "conical/dual_mode.h"
#include "pattern/dish_options.h"
#include "console/files.h"
#include "console/units.h"
#include "horn/phase_center.h"
#include "postscript/template_lines.h"
#include "postscript/template_reader.h"
#include "print/file_marks.h"

#include <filesystem>
#include <fstream>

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

bool starts_as_template(const std::filesystem::path& file)
{
    std::ifstream f(file, std::ios::binary);
    std::string head(std::char_traits<char>::length(template_line::header), '\0');
    return f.read(&head[0], static_cast<std::streamsize>(head.size())) && head == template_line::header;
}

// For a file written beside a template, the line that names the template
// to give instead.
std::string companion_refusal(const std::string& file, Companion kind, const std::string& marker)
{
    namespace fs = std::filesystem;
    fs::path given(file);
    std::string stem = given.stem().string();
    const char* what = kind == Companion::pdf ? "a PDF" : kind == Companion::svg ? "an SVG drawing" : "a DXF drawing";
    // A companion names its own template.
    if (!marker.empty()) {
        fs::path t = given;
        t.replace_filename(unmarked_name(marker));
        return file + " is " + what + " written beside a template: give the template, " + t.string();
    }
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
    // Without a marker, from an earlier version: NAME-2.svg was the second
    // page of NAME's drawing.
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

}  // namespace

std::optional<PatternRefusal> design_from_options(const PatternRequest& r, PatternDesign& d)
{
    bool pyramidal = has(r, "--guide-h") || has(r, "--guide-e") || has(r, "--mouth-h") || has(r, "--mouth-e");
    bool conical = has(r, "--guide-dia") || has(r, "--mouth-dia");
    if (pyramidal && conical)
        return usage_refusal("give a pyramidal horn (--guide-h ...) or a conical one (--guide-dia ...), not both");
    if (pyramidal && has(r, "--straight"))
        return usage_refusal("--straight is for conical horns");
    if (!pyramidal && !conical && !r.freq && !has(r, "--length"))
        return usage_refusal("no horn: give a template file or the horn's dimensions");
    if (!pyramidal && !conical)
        return usage_refusal("give the waveguide and the mouth: --guide-h, --guide-e, --mouth-h, --mouth-e, or "
                     "--guide-dia, --mouth-dia");
    std::vector<const char*> need = {"--length"};
    if (pyramidal)
        need.insert(need.begin(), {"--guide-h", "--guide-e", "--mouth-h", "--mouth-e"});
    else
        need.insert(need.begin(), {"--guide-dia", "--mouth-dia"});
    if (!r.freq)
        return usage_refusal(std::string(pyramidal ? "a pyramidal" : "a conical") + " horn needs --freq as well");
    for (const char* n : need)
        if (!has(r, n))
            return usage_refusal(std::string(pyramidal ? "a pyramidal" : "a conical") + " horn needs " + n + " as well");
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

std::optional<PatternRefusal> design_from_file(PatternRequest& r, PatternDesign& d)
{
    if (!r.lengths.empty() || r.freq) {
        std::string given = r.freq ? "--freq" : r.lengths.begin()->first;
        return usage_refusal("a template file gives the horn: " + given + " does not go with it");
    }
    if (is_directory(r.file))
        return data_refusal(r.file + " is a directory: give a template file");
    std::ifstream f(r.file, std::ios::binary);
    if (!f)
        return data_refusal("cannot read " + r.file);
    // Read no more than one byte past the bound: a device such as
    // /dev/zero never ends.
    std::string text(largest_template + 1, '\0');
    f.read(&text[0], static_cast<std::streamsize>(text.size()));
    if (f.bad())
        return data_refusal("cannot read " + r.file);
    text.resize(static_cast<std::size_t>(f.gcount()));
    Companion companion = companion_kind(text);
    if (companion != Companion::none)
        return data_refusal(companion_refusal(r.file, companion, marked_template(text)));
    return design_from_template(text, r, d);
}

std::optional<PatternRefusal> design_from_template(const std::string& text, PatternRequest& r, PatternDesign& d)
{
    if (text.size() > largest_template)
        return data_refusal(r.file + " is larger than any template this program writes (8 MB)");
    std::string why;
    std::optional<TemplateHorn> t = read_template(text, why);
    if (!t)
        return data_refusal(r.file + ": " + why);
    r.template_inches = t->inches;
    d.freq = t->feed.freq;
    d.pyramidal = t->feed.pyramidal();
    d.pyramid = pyramid_of(t->feed, 0);
    d.cone = cone_of(t->feed, 0, false);
    r.dual_mode = r.dual_mode || t->feed.kind == FeedKind::dual_mode;
    d.menu_E = t->E_phase_center;
    d.menu_H = t->H_phase_center;
    return std::nullopt;
}

// The physical checks, on the lengths in mm.
std::optional<PatternRefusal> check_design(PatternDesign& d, const PatternRequest& r)
{
    if (r.dual_mode && d.pyramidal)
        return usage_refusal("--dual-mode is for conical horns");
    if (!(d.freq > 0))
        return data_refusal("the frequency must be above 0 MHz");
    double wavelength = c / (d.freq * 1000.0);
    if (!(wavelength > 0) || !std::isfinite(wavelength))
        return data_refusal("the frequency is out of range");
    // Above zero: a length past the largest double is infinite in mm, and the
    // bounds in wavelengths below refuse it as too large.
    auto positive = [](double v) { return v > 0; };
    if (d.pyramidal) {
        PyramidDimensions& h = d.pyramid;
        h.wavelength = wavelength;
        if (!positive(h.H_wg) || !positive(h.E_wg) || !positive(h.H_aperture) || !positive(h.E_aperture))
            return data_refusal("the waveguide and the mouth must be larger than 0");
        if (h.H_aperture < h.H_wg || h.E_aperture < h.E_wg)
            return data_refusal("the mouth is smaller than its waveguide");
        if (h.H_wg * 2 <= wavelength)
            return data_refusal("the waveguide is below cutoff: its H-plane width must exceed half a wavelength");
        if (std::hypot(h.H_aperture, h.E_aperture) > largest_mouth * wavelength)
            return data_refusal("the mouth is more than 50 wavelengths across: beyond what this command computes");
    } else {
        ConeDimensions& h = d.cone;
        h.wavelength = wavelength;
        h.dual_mode = r.dual_mode;
        if (!positive(h.guide_dia) || !positive(h.mouth_dia))
            return data_refusal("the waveguide and the mouth must be larger than 0");
        if (h.mouth_dia < h.guide_dia)
            return data_refusal("the mouth is smaller than its waveguide");
        if (mode_state(TE11_cutoff_diameters, h.guide_dia, wavelength) != ModeState::carried)
            return data_refusal("the circular waveguide is below cutoff: its diameter must exceed 0.586 wavelength");
        if (h.dual_mode && mode_state(TM11_cutoff_diameters, h.mouth_dia, wavelength) != ModeState::carried)
            return data_refusal("the mouth is too small to carry TM11 for a dual-mode feed (1.22 wavelengths at least)");
        // The dual-mode feed as W builds it: the cone, then the straight
        // section in which the two modes slip into phase, unless the length
        // of that section is given (0 for the bare cone). A template only
        // draws the cone, so its section is always W's own.
        if (h.dual_mode && !has(r, "--straight")
            && !dual_mode_phasing_section(h.mouth_dia, wavelength, h.straight_length))
            return data_refusal("the mouth is too small to carry TM11 for a dual-mode feed (1.22 wavelengths at least)");
        if (h.mouth_dia > largest_mouth * wavelength)
            return data_refusal("the mouth is more than 50 wavelengths across: beyond what this command computes");
    }
    double length = d.pyramidal ? d.pyramid.axial_length : d.cone.axial_length;
    if (!positive(length))
        return data_refusal("the axial length must be larger than 0");
    if (!d.pyramidal && !(d.cone.straight_length >= 0 && std::isfinite(d.cone.straight_length)))
        return data_refusal("the straight section must be 0 or longer");
    double straight = d.pyramidal ? 0.0 : d.cone.straight_length;
    if (length + straight > longest_horn * wavelength)
        return data_refusal("the horn is more than 10,000 wavelengths long: beyond what this command computes");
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
        return data_refusal("the flare opens too fast for its length: its phase lags more than 10 wavelengths at the "
                    "rim of the mouth, beyond what this command computes");
    return std::nullopt;
}

std::optional<PatternRefusal> check_dish(const PatternRequest& r, double wavelength, std::optional<OffsetReflector>& dish)
{
    auto mm = [&r](const std::optional<double>& typed) {
        return typed ? std::optional<double>(length_in_mm(*typed, typed_in_inches(r))) : std::nullopt;
    };
    DishOptions options;
    options.fd = r.fd;
    options.diameter = mm(r.diameter);
    options.focal = mm(r.focal);
    options.width = mm(r.width);
    options.height = mm(r.height);
    options.clearance = mm(r.clearance);
    options.aim = r.aim;
    CheckedDish checked;
    if (auto why = check_dish_options(options, wavelength, checked))
        return data_refusal(*why);
    if (checked.offset)
        dish = checked.reflector;
    return std::nullopt;
}
