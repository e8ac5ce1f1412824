// The flare template: the cone side unrolled into a ring sector around the
// apex, drawn at full scale on one page. Coordinates in the file are in mm
// through its /mm procedure; the comment lines give the user's units.
#include "conical/conical_horn.h"

#include "drawing/pen.h"
#include "antenna/exact_pi.h"
#include "postscript/template_lines.h"
#include "drawing/point.h"
#include "postscript/template_file.h"
#include "companions/companions.h"
#include "console/console.h"
#include "console/units.h"
#include "launchers/launcher_template.h"

#include <cmath>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Beyond this sector angle the sector would cross itself if started
// straight up; it starts at the positive x axis instead.
constexpr double wide_sector = 269.0;

void write_identified_gain(std::ostream& f, double con_gain, double freq, bool dual_mode)
{
    f.precision(3);
    f << con_gain << " dBi" << (dual_mode ? template_line::dual_mode_title : template_line::conical_title);
    f.precision(5);
    f << freq << " MHz";
}

// The inner arc counterclockwise, then the outer one back: the path
// joins their ends with the straight edges of the sector. The arcs are
// about the apex, the origin of the page's frame.
void write_arcs(Pen& pen, const FlatPattern& p)
{
    pen.os().precision(4);
    double a = p.rotation_angle_deg;
    const Num apex = in_points(0);
    if (a < wide_sector) {
        pen.arc(apex, apex, p.inner_radius, 90, a + 90, true, " \n");
        pen.arc(apex, apex, p.outer_radius, a + 90, 90, false, " \n");
    } else {
        pen.arc(apex, apex, p.inner_radius, 0, a, true, " \n");
        pen.arc(apex, apex, p.outer_radius, a, 0, false, " \n");
    }
}

}  // namespace

FlatPattern flat_pattern(double circ_wg_diam, double con_aperture_dia, double flare_angle)
{
    // A circle of radius r on the cone lies r / sin(theta) from the apex
    // along the wall; unrolled, its circumference 2 pi r is an arc of that
    // radius, so the sector spans 360 sin(theta) degrees.
    FlatPattern p;
    double sine = std::sin(flare_angle);
    p.inner_radius = (circ_wg_diam * 0.5) / sine;
    p.outer_radius = (con_aperture_dia * 0.5) / sine;
    p.rotation_angle_deg = sine * 360.0;
    return p;
}

bool drawable(const FlatPattern& p)
{
    return p.rotation_angle_deg != 0 && std::isfinite(p.inner_radius) && std::isfinite(p.outer_radius)
        && std::isfinite(p.outer_radius + 25.0);
}

void Conical_horn::PS_template(const CompanionOptions& options)
{
    Console& con = console();
    FlatPattern p = flat_pattern(circ_wg_diam, con_aperture_dia, flare_angle);
    if (!drawable(p)) {
        con.out << "\n *** No template: a flare half-angle of 0 unrolls into no ring sector \n";
        return;
    }

    TemplateFile t = open_template(TemplateKind::conical);

    con.digits(3);
    con.out << "\n\nDimensions for conical horn template:\n\n"
            << "Inner radius = " << shown_length(p.inner_radius) << " \n"
            << "Outer radius = " << shown_length(p.outer_radius) << " \n"
            << "Rotation angle = " << p.rotation_angle_deg << " " << "degrees \n";

    write_template_files(t, options, [&](std::ostream& os) {
        Drawing d = write_template(os, t.descriptor, t.units);
        add_companion_parts(d, t.units);
        LauncherGuide guide;
        guide.family = GuideFamily::circular;
        guide.D = circ_wg_diam;
        add_launcher_page(d, guide, freq, t.units);
        return d;
    });
}

namespace {

// A length as the printout gives it: in mm, as the drawing is, and in a
// template in inches also in inches, as the console showed it.
std::string mm_text(double mm, UnitSystem shown)
{
    std::ostringstream s;
    s.setf(std::ios::fixed);
    s.precision(1);
    s << mm << " mm";
    if (shown == UnitSystem::english) {
        s.precision(3);
        s << " (" << mm / 25.4 << " in)";
    }
    return s.str();
}

}  // namespace

DrawnPage phasing_section_page(double diameter, double length, UnitSystem shown)
{
    // Drawn as the cone is, by the pen, into PostScript that no file keeps.
    std::ostringstream scratch;
    Pen pen(scratch);
    const double wrap = exact_pi * diameter;
    const Point corner(25.0, 60.0);
    pen.translate(corner.xc, corner.yc);
    pen.newpath();
    pen.move(0, 0);
    pen.line(wrap + section_overlap, 0);
    pen.line(wrap + section_overlap, length);
    pen.line(0, length);
    pen.closepath();
    pen.stroke();
    // The overlap's root is where the far edge comes to lie: a mark, not a fold.
    pen.newpath();
    pen.dash("10 10");
    pen.move(wrap, 0);
    pen.line(wrap, length);
    pen.stroke("\n", Ink::mark);
    pen.dash("");
    pen.font("Helvetica-Bold", 14);
    pen.text(0, length + 12, "Straight phasing section");
    pen.font("Helvetica", 10);
    pen.text(0, length + 5,
             mm_text(length, shown) + " long, " + mm_text(diameter, shown) + " inside diameter: wrap " + mm_text(wrap, shown) + " + "
                 + mm_text(section_overlap, shown) + " overlap");
    pen.showpage();
    Drawing d = pen.finish("");
    DrawnPage page = d.pages.empty() ? DrawnPage() : d.pages.front();
    page.notes = {"Straight phasing section of the dual-mode feed: " + mm_text(length, shown) + " long, "
                  + mm_text(diameter, shown) + " inside diameter. Cut the wrap " + mm_text(wrap, shown) + " x " + mm_text(length, shown)
                  + " with its " + mm_text(section_overlap, shown)
                  + " overlap, roll it and solder it to the cone's mouth; a tube of that inside diameter and length "
                    "serves as well."};
    return page;
}

void Conical_horn::add_companion_parts(Drawing& drawing, UnitSystem shown) const
{
    if (drawing.pages.empty())
        return;
    std::vector<std::string>& notes = drawing.pages.front().notes;
    // The section first: without it the feed is a plain cone.
    if (phasing_section_length > 0 && std::isfinite(phasing_section_length))
        notes.push_back("Dual-mode feed: the cone, then a straight section " + mm_text(phasing_section_length, shown)
                        + " long, " + mm_text(con_aperture_dia, shown) + " inside diameter (page 2).");
    notes.push_back("Cone from " + mm_text(circ_wg_diam, shown) + " to " + mm_text(con_aperture_dia, shown) + " inside diameter, "
                    + mm_text(axial_length, shown) + " long.");
    if (phasing_section_length > 0 && std::isfinite(phasing_section_length))
        drawing.pages.push_back(phasing_section_page(con_aperture_dia, phasing_section_length, shown));
}

Drawing Conical_horn::write_template(std::ostream& f, const std::string& descriptor, UnitSystem shown) const
{
    Pen pen(f);
    FlatPattern p = flat_pattern(circ_wg_diam, con_aperture_dia, flare_angle);
    // The apex of the pattern on the page.
    Point offset(p.outer_radius + 25.0, 140.0);

    ps_header(f, TemplateKind::conical);
    ps_mm_procedure(f);
    ps_in_procedure(f);
    ps_scale_block(f);
    f << template_line::title;
    write_identified_gain(f, con_gain, freq, titled_dual_mode);
    f << "\n";
    f.precision(3);
    f << template_line::guide_diameter << shown_length(circ_wg_diam, shown) << " \n"
      << template_line::mouth_diameter << shown_length(con_aperture_dia, shown) << " \n"
      << template_line::cone_axial_length << shown_length(axial_length, shown) << " \n"
      << "% Flare half-angle = " << flare_angle * crad << " degrees " << " \n\n"
      << "% Dimensions for conical horn template:\n"
      << "% Inner radius = " << shown_length(p.inner_radius, shown) << " \n"
      << "% Outer radius = " << shown_length(p.outer_radius, shown) << " \n"
      << "% Rotation angle = " << p.rotation_angle_deg << " " << "degrees \n";
    ps_identification(f, descriptor);
    f << "% Print on PostScript or Ghostscript printer\n"
      << "% stick to flashing copper" << "% and cut out pieces.\n"
      << "% Then roll it up into a funnel and solder the straight edges,"
      << "% then solder it to dircular waveguide.\n";
    f.precision(4);
    f << "% Waveguide diameter is " << shown_length(circ_wg_diam, shown) << "\n"
      << "%\n"
      << "%\n";
    pen.gsave();
    f << "% HORN " << std::string(46, '*') << "\n"
      << "%\n";
    pen.translate(offset.xc, offset.yc);
    f << "%\n"
      << "%\n"
      << "% HORN\n"
      << "%\n";
    pen.gsave();
    pen.newpath();
    pen.width(1);
    write_arcs(pen, p);
    pen.closepath();
    pen.stroke();
    pen.grestore();
    pen.font("Helvetica-Bold", 14);
    f.precision(4);
    std::ostringstream title;
    title.copyfmt(f);
    title << "Template for ";
    write_identified_gain(title, con_gain, freq, titled_dual_mode);
    pen.text(-p.outer_radius, p.outer_radius + 20, title.str());
    f.precision(5);
    pen.move(10 - p.outer_radius, p.outer_radius + 10, "\n  \n");
    f << "% END HORN " << std::string(39, '*') << "\n";
    pen.grestore();
    pen.showpage();
    return pen.finish(title.str());
}
