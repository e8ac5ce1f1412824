#include "feeds/feed_templates.h"

#include "antenna/constants.h"
#include "conical/conical_horn.h"
#include "console/console.h"
#include "feeds/choke_template.h"
#include "horn/horn.h"
#include "pattern/feed_pattern.h"
#include "postscript/template_file.h"

#include <cmath>
#include <ostream>
#include <sstream>

namespace {

TemplateFile template_file(const std::string& name, const std::string& descriptor, bool& opened)
{
    TemplateFile t;
    t.descriptor = descriptor;
    t.name = name;
    WriteStatus error = t.file.open(name);
    opened = !error;
    if (error)
        console().err << "quelmir feed: " << error->message() << "\n";
    return t;
}

// The menu's steps for a horn of given dimensions (E): gain, flare and
// phase centres, then the walls laid out flat.
Horn menu_horn(const PyramidDimensions& d, double freq)
{
    // The menu's phase-centre formula warns on the error stream where its
    // own bounds disagree; the command gives the far field's phase centre,
    // so those warnings are not its to pass on.
    std::istringstream no_answers;
    std::ostringstream quiet;
    ConsoleScope scope(no_answers, console().out, quiet);
    Horn h;
    h.freq = freq;
    h.wavelength = c / (freq * 1000.0);
    h.H_wg = d.H_wg;
    h.E_wg = d.E_wg;
    h.H_aperture = d.H_aperture;
    h.E_aperture = d.E_aperture;
    h.axial_length = d.axial_length;
    h.simple_gain();
    h.horn_angles();
    h.horn_calcgain();
    h.horn_phasecenters();
    h.coords();
    return h;
}

// The cone as C takes it with the axial length given, or as W makes it
// (its gain that of the mouth at the usual efficiency).
Conical_horn menu_cone(const ConeDimensions& d, double freq, bool dual_mode)
{
    Conical_horn h;
    h.freq = freq;
    h.wavelength = c / (freq * 1000.0);
    h.circ_wg_diam = d.guide_dia;
    h.con_aperture_dia = d.mouth_dia;
    h.axial_length = d.axial_length;
    h.flare_angle = std::atan((h.con_aperture_dia - h.circ_wg_diam) * 0.5 / h.axial_length);
    if (dual_mode) {
        h.flare_angle = (44.8 / crad) * h.wavelength / h.con_aperture_dia;
        h.axial_length = cone_axial_length(h.circ_wg_diam, h.con_aperture_dia, h.flare_angle);
        h.con_gain = conical_simple_gain(h.con_aperture_dia, h.wavelength);
        dual_mode_phasing_section(h.con_aperture_dia, h.wavelength, h.phasing_section_length);
    } else {
        h.con_gain = conical_corrected_gain(h.con_aperture_dia, h.flare_angle, h.wavelength);
    }
    return h;
}

}  // namespace

bool write_feed_template(const Candidate& chosen, double freq, const std::string& name, const std::string& descriptor,
                         const CompanionOptions& options, const std::vector<std::string>& facts)
{
    if (chosen.kind == FeedKind::open_guide) {
        console().err << "quelmir feed: no template for the open waveguide, a plain tube: cut it to the report's "
                         "inside diameter\n";
        return false;
    }
    auto with_facts = [&](Drawing d) {
        if (!d.pages.empty())
            d.pages.front().notes.insert(d.pages.front().notes.end(), facts.begin(), facts.end());
        return d;
    };
    double gain = std::round(100 * 10 * std::log10(directivity(chosen.pattern))) / 100;
    bool opened = false;
    TemplateFile t = template_file(name, descriptor, opened);
    if (!opened)
        return false;
    switch (chosen.kind) {
    case FeedKind::pyramidal: {
        Horn h = menu_horn(chosen.pyramid, freq);
        h.horn_gain = gain;
        return write_template_files(t, options,
                                    [&](std::ostream& os) { return with_facts(h.write_template(os, t.descriptor)); });
    }
    case FeedKind::conical:
    case FeedKind::dual_mode: {
        Conical_horn h = menu_cone(chosen.cone, freq, chosen.kind == FeedKind::dual_mode);
        h.con_gain = gain;
        h.titled_dual_mode = chosen.kind == FeedKind::dual_mode;
        // As the menu's cone: its notes and the dual-mode feed's straight section.
        return write_template_files(t, options, [&](std::ostream& os) {
            Drawing d = h.write_template(os, t.descriptor);
            h.add_companion_parts(d);
            return with_facts(d);
        });
    }
    case FeedKind::choke: {
        double position = -chosen.focus_mm;
        return write_template_files(t, options, [&](std::ostream& os) {
            return with_facts(
                write_choke_template(os, chosen.choke->design, chosen.wavelength, freq, position, t.descriptor));
        });
    }
    case FeedKind::open_guide:
        break;
    }
    return true;
}
