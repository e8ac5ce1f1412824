#include "horn/horn.h"

#include "postscript/template_lines.h"
#include "postscript/template_file.h"
#include "postscript/tiles.h"
#include "shell/units.h"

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

void Horn::PS_template()
{
    TemplateFile t = open_template(TemplateKind::horn);
    write_template_files(t, [&](std::ostream& os) { return write_template(os, t.descriptor); });
}

namespace {

void outline(std::ostream& os, PageInk& ink, const Point* corners[], int n)
{
    os << "newpath\n" << PS_moveto(0, 0) << "\n";
    ink.stroke(Point(0, 0));
    for (int i = 0; i < n; ++i) {
        os << PS_lineto(*corners[i]) << "\n";
        ink.stroke(as_written(os, *corners[i]));
    }
    os << "stroke\n";
}

void dashed(std::ostream& os, PageInk& ink, const Point& from, const Point& to)
{
    os << "newpath\n"
       << "[10 10] 0 setdash\n"
       << PS_moveto(from) << "\n"
       << PS_lineto(to) << "\n"
       << "stroke\n";
    ink.stroke(as_written(os, from));
    ink.stroke(as_written(os, to));
}

// The label above a wall's mouth edge and the plane name beside it; the
// label's text is the template's title.
std::string label(std::ostream& os, PageInk& ink, const Point outer[], double horn_gain, double freq,
                  const char* plane)
{
    const Point title_at(outer[0].xc + 10.0, outer[1].yc + 12.0);
    const Point plane_at(-10.0, outer[1].yc - 7.0);
    std::ostringstream title;
    title.copyfmt(os);
    title << "Template for " << horn_gain << " dBi horn for " << whole_MHz(freq) << " MHz";
    os << title_at.xc << " mm " << title_at.yc << " mm moveto\n"
       << "(" << title.str() << ") show\n"
       << "-10.0 mm " << plane_at.yc << " mm moveto\n"
       << "(" << plane << ") show\n"
       << "-10.0 mm " << outer[1].yc - 14.0 << " mm moveto\n"
       << "  \n";
    ink.label(as_written(os, title_at), title.str());
    ink.label(as_written(os, plane_at), plane);
    return title.str();
}

}  // namespace

DrawnTemplate Horn::write_template(std::ostream& os, const std::string& descriptor)
{
    DrawnTemplate drawn;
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
    os << template_line::horn_axial_length << shown_length(axial_length) << "\n"
       << template_line::H_aperture << shown_length(H_aperture) << "\n"
       << template_line::E_aperture << shown_length(E_aperture) << "\n";
    os.precision(3);
    os << template_line::H_phase_center << H_phase_center << " wavelengths inside horn mouth\n"
       << template_line::E_phase_center << E_phase_center << " wavelengths inside horn mouth\n"
       << "\n"
       << "% Print on PostScript printer\n"
       << "% stick to flashing copper" << "% and cut out pieces.\n"
       << "% Then fold up and solder horn" << "% then solder it to waveguide flange.\n";
    os.precision(4);
    os << template_line::waveguide_size << shown_length(H_wg) << template_line::waveguide_by << shown_length(E_wg) << "\n"
       << "%\n"
       << "%\n"
       << "gsave\n"
       << "% HORN **********************************************\n"
       << "%\n";
    ps_translate_to(os, offset);
    PageInk ink(as_written(os, offset));
    os << "%\n"
       << "%\n"
       << "% HORN\n"
       << "%\n";
    ps_label_font(os);
    drawn.title = label(os, ink, outer, horn_gain, freq, "E-plane");

    if (pages == 1) {
        const Point* corners[] = {&outer[0], &outer[1], &outer[2], &outer[3], &outer[4],
                                  &inner[4], &inner[3], &inner[2], &inner[1], &inner[0]};
        outline(os, ink, corners, 10);
        os << "%\n"
           << "% fold lines\n";
        for (int i = 0; i <= 5; ++i)
            dashed(os, ink, inner[i], outer[i]);
        os << "% finish solder flap\n";
        dashed(os, ink, inner[4], inner[5]);
        dashed(os, ink, outer[4], outer[5]);
        os << "% END HORN ***************************************\n"
           << "grestore\n"
           << "showpage\n";
        drawn.pages.push_back(ink.extent());
        return drawn;
    }

    // Page 1: the first E side alone.
    os << "% E-plane side of HORN ***************************************\n";
    const Point* wall[] = {&outer[0], &outer[1], &inner[1], &inner[0]};
    outline(os, ink, wall, 4);
    drawn.pages.push_back(ink.extent());
    os << "%\n"
       << "% END E-plane side of HORN ****************************\n"
       << "grestore\n"
       << "showpage\n";

    // Page 2: one H side, in place of the first wall.
    os << "%\n"
       << "gsave\n"
       << "% H-plane side of HORN ***************************************\n";
    if (H_aperture > wide_H_side)
        offset = Point((215.0 - H_aperture) * 0.5 - outer[0].xc, 254.0 - outer[0].yc);
    os << "%\n";
    ps_translate_to(os, offset);
    PageInk H_side_ink(as_written(os, offset));
    os << "%\n";
    inner[1] = Point(H_wg, 0);
    outer[0] = Point(-(H_aperture - H_wg) * 0.5, H_side);
    outer[1] = outer[0] + Point(H_aperture, 0);
    outline(os, H_side_ink, wall, 4);
    os << "%\n";
    ps_label_font(os);
    label(os, H_side_ink, outer, horn_gain, freq, "H-plane");
    os << "grestore\n"
       << "showpage\n"
       << "%\n";
    drawn.pages.push_back(H_side_ink.extent());
    return drawn;
}
