/*
 * Builds the horn to analyse, its lengths in mm, from typed dimensions or from a template's text,
 * and hands a refusal back as a value instead of printing it. A template goes through
 * design_from_file, which reads a bounded amount and turns companion files away, to
 * design_from_template, which fills the design and notes the template's units in the request.
 * check_design then applies the physical limits and check_dish those of the dish. The order
 * matters: check_dish converts typed lengths by the units noted while the template was read, and
 * it needs the wavelength.
 */
#include "pattern/pattern_input.h"

#include "antenna/circular_guide.h"
#include "antenna/constants.h"
#include "conical/dual_mode.h"
#include "pattern/dish_options.h"
#include "pattern/horn_checks.h"
#include "console/files.h"
#include "console/units.h"
#include "horn/phase_center.h"
#include "postscript/template_lines.h"
#include "postscript/template_reader.h"
#include "print/file_marks.h"

#include <filesystem>
#include <fstream>

namespace {

// A template file larger than this is none of the program's: a horn
// template is a few kB and the largest dish template below 1 MB.
constexpr std::size_t largest_template = 8u << 20;

// Reads just as many bytes as the header line has. A shorter or unreadable file fails the read and
// counts as no template.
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
        // Replacing only the file name keeps the folder the user typed, so the suggested path can
        // be given back to the command as it stands.
        fs::path t = given;
        t.replace_filename(unmarked_name(marker));
        return file + " is " + what + " written beside a template: give the template, " + t.string();
    }
    if (kind == Companion::tiles) {
        // The six characters of "-tiles" must end the stem: "horn-tiles" finds it at 4, and 4 + 6
        // is the stem's length 10, so "horn" is suggested with the same extension. A stem such as
        // "a-tiles-b" fails that test and gets the general wording below.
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
    // Only digits after the last dash count as a page number: "horn-2" becomes "horn", while
    // "horn-2b" and "horn-" stay whole. A PDF's stem is left alone.
    if (kind != Companion::pdf && dash != std::string::npos && dash + 1 < stem.size()
        && stem.find_first_not_of("0123456789", dash + 1) == std::string::npos)
        stem.erase(dash);
    fs::path folder = given.parent_path();
    try {
        std::error_code error;
        fs::directory_iterator e(folder.empty() ? fs::path(".") : folder, error), end;
        // The error code forms keep an unreadable folder from throwing: the loop then ends and the
        // guessed name below is used. The first file with the same stem and a template's header
        // wins, in whatever order the system lists the folder.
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
    // No sibling was found, so the name is a guess from the stem; the brackets in the message set
    // it apart from a template that was actually seen.
    fs::path t = given;
    t.replace_filename(stem + ".PS");
    return file + " is " + what + " written beside a template: give the template (" + t.string() + ")";
}

}  // namespace

// Settles the kind of horn first, then looks for what is missing, so that a refusal can name the
// kind. One dimension of a kind is enough to choose it: --mouth-e alone makes the horn pyramidal,
// and the refusals that follow ask for the rest. The design is written to only after the last
// refusal.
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
    // The guide and mouth go in front of --length, so the first missing option is reported in the
    // order guide, mouth, length.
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
    // at() cannot throw here: the loop above has found the needed names, and --straight is looked
    // up before it is converted. No template was read on this path, so --inches alone decides the
    // units.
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

// Dimensions and --freq are refused beside a file rather than overriding it. The map is sorted, so
// the length named is the alphabetically first one: --guide-e when --mouth-h was typed as well.
std::optional<PatternRefusal> design_from_file(PatternRequest& r, PatternDesign& d, const SampledFeedReader& sampled)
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
    // A file shorter than the buffer ends this read with the fail and end-of-file bits set, which
    // is the normal case. Only the bad bit means a read error, and gcount() tells how much
    // arrived.
    f.read(&text[0], static_cast<std::streamsize>(text.size()));
    if (f.bad())
        return data_refusal("cannot read " + r.file);
    // A file past the bound keeps its one extra byte here, which is what makes the size test in
    // design_from_template refuse it.
    text.resize(static_cast<std::size_t>(f.gcount()));
    // Companions are sorted out before the text is parsed, so the user is pointed to the template
    // instead of being told why a drawing does not parse as one.
    Companion companion = companion_kind(text);
    if (companion != Companion::none)
        return data_refusal(companion_refusal(r.file, companion, marked_template(text)));
    return design_from_template(text, r, d, sampled);
}

std::optional<PatternRefusal> design_from_template(const std::string& text, PatternRequest& r, PatternDesign& d,
                                                  const SampledFeedReader& sampled)
{
    if (text.size() > largest_template)
        return data_refusal(r.file + " is larger than any template this program writes (8 MB)");
    TemplateHorn t;
    Status unread = read_template(text, t);
    // The sampled reader gets its turn only after the horn reader has refused the text. If it
    // finds nothing either, the horn reader's reason is the one reported.
    if (unread && sampled) {
        if ((d.sampled = sampled(text))) {
            d.freq = d.sampled->freq;
            // The design starts out as pyramidal, so this must be cleared: otherwise the report
            // would work out the menu's phase centres from a pyramid that was never filled in.
            d.pyramidal = false;
            return std::nullopt;
        }
    }
    if (unread)
        return data_refusal(r.file + ": " + unread->reason);
    r.template_inches = t.inches;
    d.freq = t.feed.freq;
    d.pyramidal = t.feed.pyramidal();
    // Both shapes are filled whatever the template holds; d.pyramidal says which of them counts.
    d.pyramid = pyramid_of(t.feed, 0);
    d.cone = cone_of(t.feed, 0, false);
    // Either the option or the template's kind asks for the dual mode. Asking for it on a
    // pyramidal template is refused later, in check_design.
    r.dual_mode = r.dual_mode || t.feed.kind == FeedKind::dual_mode;
    d.menu_E = t.E_phase_center;
    d.menu_H = t.H_phase_center;
    return std::nullopt;
}

// The physical checks, on the lengths in mm.
std::optional<PatternRefusal> check_design(PatternDesign& d, const PatternRequest& r)
{
    if (d.sampled) {
        if (r.dual_mode)
            return usage_refusal("--dual-mode is for conical horns");
        // Written as a negated range so that a frequency that is not a number is refused too,
        // since it fails both comparisons.
        if (!(d.freq >= least_built_mhz && d.freq <= largest_built_mhz))
            return data_refusal(built_band_refusal(d.freq));
        // A sampled feed has no cone, but it counts as not pyramidal, so its wavelength is kept
        // where a conical horn's would be.
        d.cone.wavelength = d.sampled->pattern.wavelength;
        return std::nullopt;
    }
    if (r.dual_mode && d.pyramidal)
        return usage_refusal("--dual-mode is for conical horns");
    // Must be set before the check below, which is handed the cone and would otherwise judge it as
    // a single-mode horn.
    d.cone.dual_mode = !d.pyramidal && r.dual_mode;
    if (Status refused = check_horn_numbers(d.pyramidal, d.freq, d.pyramid, d.cone, has(r, "--straight")))
        return refused;
    return std::nullopt;
}

std::optional<PatternRefusal> check_dish(const PatternRequest& r, double wavelength, std::optional<OffsetReflector>& dish)
{
    // An option that was not given stays empty rather than becoming 0, so the check can tell the
    // two apart. With an inch template and no --mm, a typed 2 becomes 50.8 mm. f/D is a ratio and
    // the aim is in degrees, so those two pass unconverted.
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
    if (Status refused = check_dish_options(options, wavelength, checked))
        return refused;
    // Without an offset reflector `dish` is left as the caller passed it, so it should come in
    // empty.
    if (checked.offset)
        dish = checked.reflector;
    return std::nullopt;
}
