#include "horn/horn.h"

#include "drawing/pen.h"
#include "postscript/template_lines.h"
#include "postscript/template_file.h"
#include "companions/companions.h"
#include "console/units.h"
#include "launchers/launcher_template.h"

#include <algorithm>
#include <cmath>
#include <ostream>
#include <sstream>

namespace {

// Half of a right angle: the solder flap's short edges lean in by it.
constexpr double flap_angle = 0.7854;
constexpr double flap_width = 7.0;  // mm

// A development at least this high (mm) does not fit one page.
constexpr double one_page_height = 260.0;
// An H side wider than this (mm) is centred on the 215 mm wide page.
constexpr double wide_H_side = 190.0;

Point along(double length, double angle)
{
    return Point(length * std::cos(angle), -length * std::sin(angle));
}

// The frequency in whole MHz, truncated, at any size.
std::string whole_MHz(double freq)
{
    std::ostringstream os;
    os.setf(std::ios::fixed);
    os.precision(0);
    os << std::trunc(freq);
    return os.str();
}

}  // namespace

// The walls follow each other clockwise, E, H, E, H, each turned against
// the last by the sum of the two taper half-angles, so that the shared
// slanted edges coincide when the sheet is folded.
void Horn::coords()
{
    double phi = E_ang + H_ang;
    inner[1] = inner[0] + Point(E_wg, 0);
    inner[2] = inner[1] + along(H_wg, phi);
    inner[3] = inner[2] + along(E_wg, 2 * phi);
    inner[4] = inner[3] + along(H_wg, 3 * phi);
    outer[0] = Point(-(E_aperture - E_wg) * 0.5, E_side);
    outer[1] = outer[0] + Point(E_aperture, 0);
    outer[2] = outer[1] + along(H_aperture, phi);
    outer[3] = outer[2] + along(E_aperture, 2 * phi);
    outer[4] = outer[3] + along(H_aperture, 3 * phi);
    inner[5] = inner[4] + along(flap_width, H_ang + 3 * phi - flap_angle);
    outer[5] = outer[4] + along(flap_width, H_ang + 3 * phi + flap_angle);
}

// The mouth edge of the first E side goes 254 mm up the page; on one page
// the leftmost mouth corner goes 25 mm in from the left.
std::int16_t Horn::template_layout(Point& offset) const
{
    std::int16_t pages = 2;
    offset = Point(0, 0);
    if (outer[0].yc - outer[4].yc < one_page_height) {
        pages = 1;
        offset = Point(-std::min(outer[0].xc, outer[4].xc), -outer[0].yc);
    } else {
        offset = Point(-outer[0].xc, -outer[0].yc);
    }
    offset = offset + Point(25.0, 254.0);
    return pages;
}

void Horn::PS_template(const CompanionOptions& options)
{
    TemplateFile t = open_template(TemplateKind::horn);
    write_template_files(t, options, [&](std::ostream& os) {
        Drawing d = write_template(os, t.descriptor, t.units);
        // The horn's own guide, fed by its launcher: on the companions only.
        LauncherGuide guide;
        guide.a = H_wg;
        guide.b = E_wg;
        add_launcher_page(d, guide, freq, t.units);
        return d;
    });
}

namespace {

// A closed cut outline from the throat corner at the origin.
void outline(Pen& pen, const Point* corners[], int n)
{
    pen.newpath();
    pen.move(0, 0);
    for (int i = 0; i < n; ++i)
        pen.line(*corners[i]);
    pen.stroke();
}

// A fold line. The first slanted edge is also the outline's first side:
// its dashes lie on a cut edge, so that line is only a mark.
void dashed(Pen& pen, const Point& from, const Point& to, Ink ink = Ink::fold)
{
    pen.newpath();
    pen.dash("10 10");
    pen.move(from);
    pen.line(to);
    pen.stroke("\n", ink);
}

// The label above a wall's mouth edge and the plane name beside it; the
// label's text is the template's title.
std::string label(Pen& pen, const Point outer[], double horn_gain, double freq, const char* plane)
{
    std::ostringstream title;
    title.copyfmt(pen.os());
    title << "Template for " << horn_gain << " dBi horn for " << whole_MHz(freq) << " MHz";
    pen.text(outer[0].xc + 10.0, outer[1].yc + 12.0, title.str());
    pen.text(verbatim("-10.0"), outer[1].yc - 7.0, plane);
    pen.move(verbatim("-10.0"), outer[1].yc - 14.0, "\n  \n");
    return title.str();
}

}  // namespace

Drawing Horn::write_template(std::ostream& os, const std::string& descriptor, UnitSystem shown) const
{
    Pen pen(os);
    std::string title;
    Point offset;
    std::int16_t pages = template_layout(offset);

    ps_header(os, TemplateKind::horn);
    ps_mm_procedure(os);
    ps_in_procedure(os);
    ps_scale_block(os);
    os.precision(3);
    os << template_line::title << horn_gain << " dBi" << template_line::pyramidal_title;
    os.precision(5);
    os << freq << " MHz\n";
    ps_identification(os, descriptor);
    os << "\n";
    os.precision(4);
    os << template_line::horn_axial_length << shown_length(axial_length, shown) << "\n"
       << template_line::H_aperture << shown_length(H_aperture, shown) << "\n"
       << template_line::E_aperture << shown_length(E_aperture, shown) << "\n";
    os.precision(3);
    os << template_line::H_phase_center << H_phase_center << " wavelengths inside horn mouth\n"
       << template_line::E_phase_center << E_phase_center << " wavelengths inside horn mouth\n"
       << "\n"
       << "% Print on PostScript printer\n"
       << "% stick to flashing copper" << "% and cut out pieces.\n"
       << "% Then fold up and solder horn" << "% then solder it to waveguide flange.\n";
    os.precision(4);
    os << template_line::waveguide_size << shown_length(H_wg, shown) << template_line::waveguide_by
       << shown_length(E_wg, shown) << "\n"
       << "%\n"
       << "%\n";
    pen.gsave();
    os << "% HORN **********************************************\n"
       << "%\n";
    pen.translate(offset.xc, offset.yc);
    os << "%\n"
       << "%\n"
       << "% HORN\n"
       << "%\n";
    pen.font("Helvetica-Bold", 14);
    title = label(pen, outer, horn_gain, freq, "E-plane");

    if (pages == 1) {
        // The solder flap is part of the cut outline; the last slanted
        // edge, its root, is folded.
        const Point* corners[] = {&outer[0], &outer[1], &outer[2], &outer[3], &outer[4], &outer[5],
                                  &inner[5], &inner[4], &inner[3], &inner[2], &inner[1], &inner[0]};
        outline(pen, corners, 12);
        os << "%\n"
           << "% fold lines\n";
        for (int i = 0; i <= 4; ++i)
            dashed(pen, inner[i], outer[i], i == 0 ? Ink::mark : Ink::fold);
        os << "% END HORN ***************************************\n";
        pen.grestore();
        pen.showpage();
        return pen.finish(title);
    }

    // Page 1: the first E side alone.
    os << "% E-plane side of HORN ***************************************\n";
    const Point* wall[] = {&outer[0], &outer[1], &inner[1], &inner[0]};
    outline(pen, wall, 4);
    os << "%\n"
       << "% END E-plane side of HORN ****************************\n";
    pen.grestore();
    pen.showpage();

    // Page 2: one H side, drawn where the first wall stood.
    os << "%\n";
    pen.gsave();
    os << "% H-plane side of HORN ***************************************\n";
    const Point H_inner[2] = {inner[0], Point(H_wg, 0)};
    Point H_outer[2];
    H_outer[0] = Point(-(H_aperture - H_wg) * 0.5, H_side);
    H_outer[1] = H_outer[0] + Point(H_aperture, 0);
    if (H_aperture > wide_H_side)
        offset = Point((215.0 - H_aperture) * 0.5 - outer[0].xc, 254.0 - outer[0].yc);
    os << "%\n";
    pen.translate(offset.xc, offset.yc);
    os << "%\n";
    const Point* H_wall[] = {&H_outer[0], &H_outer[1], &H_inner[1], &H_inner[0]};
    outline(pen, H_wall, 4);
    os << "%\n";
    pen.font("Helvetica-Bold", 14);
    label(pen, H_outer, horn_gain, freq, "H-plane");
    pen.grestore();
    pen.showpage();
    os << "%\n";
    Drawing d = pen.finish(title);
    // Each page shows one wall, but the horn has four: the sheets say so.
    if (d.pages.size() == 2) {
        d.pages[0].notes = {"E-plane wall (page 1 of 2): cut two of each wall, two E-plane and two H-plane, and "
                            "solder them edge to edge."};
        d.pages[1].notes = {"H-plane wall (page 2 of 2): cut two of each wall, two E-plane and two H-plane, and "
                            "solder them edge to edge."};
    }
    return d;
}
