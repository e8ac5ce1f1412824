/*
 * Turns a chosen feed into its printable template by handing it to the drawing code for its kind.
 * Control runs in a fixed order: the open waveguide is turned away, the title's gain is worked out
 * for the horns, the file is opened, and the switch passes write_template_files a callback that
 * draws the feed on a stream. Each callback adds the launcher's page and, when there are facts, a
 * page of them to the same Drawing.
 */
#include "feeds/feed_templates.h"

#include "conical/conical_horn.h"
#include "console/console.h"
#include "feeds/choke_template.h"
#include "feeds/scalar_template.h"
#include "feeds/facts_page.h"
#include "horn/horn.h"
#include "feeds/feed_report.h"
#include "launchers/launcher_template.h"
#include "pattern/feed_pattern.h"
#include "postscript/template_file.h"

#include <ostream>

namespace {

// Reports a failed opening on the console itself, so the caller only has to look at opened and
// return.
TemplateFile template_file(const std::string& name, const std::string& descriptor, UnitSystem shown, bool& opened)
{
    TemplateFile t;
    t.descriptor = descriptor;
    t.name = name;
    t.units = shown;
    WriteStatus error = t.file.open(name);
    opened = !error;
    if (error)
        console().err << "quelmir feed: " << error->message() << "\n";
    return t;
}

}  // namespace

bool write_feed_template(const Candidate& chosen, double freq, const std::string& name, const std::string& descriptor,
                         const CompanionOptions& options, UnitSystem shown, const std::vector<std::string>& facts,
                         double sheet)
{
    // Refused before template_file runs, so no file is created under the name.
    if (chosen.kind == FeedKind::open_guide) {
        console().err << "quelmir feed: no template for the open waveguide, a plain tube: cut it to the report's "
                         "inside diameter\n";
        return false;
    }
    // The title's gain is the directivity that `pattern` finds for the
    // template: the aperture model's, whatever model ranked the feed.
    double gain = 0;
    // The choke-ring and scalar feeds keep gain at 0: their writers below are given no gain.
    if (chosen.kind == FeedKind::pyramidal)
        gain = directivity(sample_pattern(PyramidAperture(chosen.pyramid), chosen.wavelength));
    else if (chosen.kind != FeedKind::choke && chosen.kind != FeedKind::scalar)
        gain = directivity(sample_pattern(ConeAperture(chosen.cone), chosen.wavelength));
    // The ratio becomes decibels to two places: 50 gives 16.9897, then 1699 / 100 = 16.99. The
    // test keeps a gain of 0 away from log10.
    if (gain > 0)
        gain = std::round(100 * 10 * std::log10(gain)) / 100;
    bool opened = false;
    TemplateFile t = template_file(name, descriptor, shown, opened);
    if (!opened)
        return false;
    // The report's facts on a page of their own after the parts, with the
    // scale bars that the horns' pages lack.
    auto with_facts = [&](std::ostream& os, Drawing d) {
        // The drawing is an argument, so its own pages are written to the stream before this page.
        // With no facts, as when verify_candidates calls, it comes back unchanged.
        if (!facts.empty())
            for (DrawnPage& page : write_facts_page(os, "Dimensions, position and aim", t.descriptor, facts))
                d.pages.push_back(page);
        return d;
    };
    switch (chosen.kind) {
    case FeedKind::pyramidal: {
        Horn h = built_horn(built_of(chosen, freq));
        h.horn_gain = gain;
        return write_template_files(t, options, [&](std::ostream& os) {
            Drawing d = with_facts(os, h.write_template(os, t.descriptor, t.units));
            add_launcher_page(d, candidate_guide(chosen), freq, t.units);
            return d;
        });
    }
    case FeedKind::conical:
    case FeedKind::dual_mode: {
        Conical_horn h = built_cone(built_of(chosen, freq));
        h.con_gain = gain;
        // As the menu's cone: its notes and the dual-mode feed's straight section.
        return write_template_files(t, options, [&](std::ostream& os) {
            // The companion parts and the launcher's page join the drawing ahead of the facts
            // here; for the other kinds the facts come before the launcher.
            Drawing d = h.write_template(os, t.descriptor, t.units);
            h.add_companion_parts(d, t.units);
            add_launcher_page(d, candidate_guide(chosen), freq, t.units);
            return with_facts(os, d);
        });
    }
    case FeedKind::choke: {
        // The writer takes the position with the sign opposite to focus_mm: a focus_mm of -12 is
        // passed as 12.
        double position = -chosen.focus_mm;
        return write_template_files(t, options, [&](std::ostream& os) {
            Drawing d = with_facts(os, write_choke_template(os, chosen.choke->design, chosen.wavelength, freq, position,
                                                            t.descriptor, t.units, sheet));
            add_launcher_page(d, candidate_guide(chosen), freq, t.units);
            return d;
        });
    }
    case FeedKind::scalar: {
        double position = -chosen.focus_mm;
        return write_template_files(t, options, [&](std::ostream& os) {
            Drawing d = with_facts(os, write_scalar_template(os, chosen.scalar->design, chosen.wavelength, freq,
                                                             position, t.descriptor, sheet));
            add_launcher_page(d, candidate_guide(chosen), freq, t.units);
            return d;
        });
    }
    case FeedKind::open_guide:
        break;
    }
    return true;
}
