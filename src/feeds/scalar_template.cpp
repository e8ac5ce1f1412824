/*
 * Works out the flat sheet parts of a scalar feed and prints them full size as a PostScript
 * template, which can later be read back as a feed. scalar_parts fixes the parts' dimensions in
 * mm, and write_scalar_template places them down the page, starting a new page when the next part
 * would not fit. Reading back uses only the title line, so the title's wording ties the writer to
 * the reader.
 */
#include "feeds/scalar_template.h"

#include "antenna/constants.h"
#include "antenna/exact_pi.h"
#include "console/option_words.h"
#include "console/units.h"
#include "drawing/pen.h"
#include "drawing/scale_bars.h"
#include "feeds/facts_page.h"
#include "feeds/launched_tube.h"
#include "feeds/ring_feed_sheet.h"
#include "feeds/scalar_catalogue.h"
#include "postscript/template_file.h"
#include "postscript/template_lines.h"

#include <algorithm>
#include <cmath>
#include <iomanip>
#include <ostream>
#include <sstream>

namespace {

// Pi, used here as the factor from a diameter to its circumference.
constexpr double half_turn = exact_pi;
constexpr double degrees_per_radian = 180 / exact_pi;
// As the choke feed's template: the seams' overlap, the tube behind the
// plate for the launcher when the table gives no closed end, the page.
constexpr double overlap_width = 7.0;
constexpr double tube_behind_plate = 0.75;  // wavelengths
constexpr double margin = 12.0;
constexpr double gap = 16.0;
constexpr double line_step = 5.0;
constexpr double a4_width = 210.0;

std::string length(double mm)
{
    std::ostringstream os;
    os << std::fixed << std::setprecision(current_units() == UnitSystem::english ? 3 : 1) << user_length(mm) << " "
       << unit_symbol();
    return os.str();
}

// One decimal more than length() gives, since sheet is thin: 0.84 mm would otherwise print as 0.8.
std::string thickness(double mm)
{
    std::ostringstream os;
    os << std::fixed << std::setprecision(current_units() == UnitSystem::english ? 4 : 2) << user_length(mm) << " "
       << unit_symbol();
    return os.str();
}

std::string degrees(double deg)
{
    std::ostringstream os;
    os << std::fixed << std::setprecision(2) << deg << " degrees";
    return os.str();
}

void mark_across(Pen& pen, double x0, double x1, double y)
{
    pen.newpath();
    pen.dash("2 3");
    pen.move(x0, y);
    pen.line(x1, y);
    pen.stroke("\n", Ink::mark);
    pen.dash("");
}

// Solid circles are edges to cut; dashed ones, in the marking ink, only show where something goes.
// The dash is cleared after use so that the next outline is solid.
void circle(Pen& pen, double cx, double cy, double r, bool dashed = false)
{
    pen.newpath();
    if (dashed)
        pen.dash("2 3");
    pen.arc(cx, cy, r, 0, 360, true);
    pen.closepath();
    if (dashed) {
        pen.stroke("\n", Ink::mark);
        pen.dash("");
    } else {
        pen.stroke();
    }
}

}  // namespace

// All lengths come out in mm. The design's inside diameters are kept whatever the sheet, so a
// sheet thicker or thinner than the design's walls changes only the outsides and the wraps.
ScalarParts scalar_parts(const ScalarDesign& d, double wavelength, double sheet)
{
    ScalarParts p;
    double l = wavelength;
    // A sheet of zero or less asks for the design's own wall thickness.
    p.sheet = sheet > 0 ? sheet : d.wall * l;
    double t = p.sheet;
    p.overlap = overlap_width;
    // A rolled sheet keeps its length along the middle of its thickness, so the wrap is pi times
    // the inside diameter plus one thickness: 20 mm inside in 0.5 mm sheet takes pi * 20.5 = 64.4
    // mm.
    p.tube_wrap = half_turn * (d.D * l + t);
    p.plate_behind_mouth = (d.s + d.h) * l;
    // Measured from the mouth. Without a figure in the table the tube runs on behind whichever
    // lies further back, the cone's throat or the plate's rear face.
    double closed = d.tube_closed ? *d.tube_closed * l : std::max(d.L * l, p.plate_behind_mouth + t) + tube_behind_plate * l;
    if (d.launch) {
        // The launcher's design needs MHz, recovered here from the wavelength in mm. When no
        // launcher can be designed, the end found above stands.
        p.launch = *d.launch * l;
        // As built, the probe's launcher closes the tube at its own short.
        if (std::optional<double> end = launched_tube_end(d.D * l, *p.launch, c / (l * 1000.0)))
            closed = *end;
    }
    // The tube begins at the throat, so the cone's length comes off the distance from the mouth;
    // without a cone L is zero and nothing comes off.
    p.tube_length = closed - d.L * l;
    p.cone = d.L > 0;
    // A sheet t thick along the cone's normal stands t / cos(flare) out
    // from its inside along a radius.
    double flare = p.cone ? std::atan((d.M - d.D) * l / 2 / (d.L * l)) : 0;
    double radial = t / std::cos(flare);
    if (p.cone) {
        // Radii at the middle of the sheet at throat and mouth, so that the flat net rolls up to
        // the right inside size.
        double r1 = d.D * l / 2 + radial / 2, r2 = d.M * l / 2 + radial / 2;
        double slant = std::hypot(d.L * l, r2 - r1);
        // By similar triangles, the distance along the slope from the cone's apex to the mouth.
        // Radii of 10 and 16 mm over an 8 mm length give a slant of 10, an outer arc of 16 * 10 /
        // 6 = 26.67, an inner one of 16.67, and an angle of 360 * 16 / 26.67 = 216 degrees.
        p.net_outer = r2 * slant / (r2 - r1);
        p.net_inner = p.net_outer - slant;
        p.net_angle = 360 * r2 / p.net_outer;
    }
    for (int k = 1; k <= d.rings; ++k) {
        ScalarParts::Wall w;
        w.wrap = half_turn * (d.ring_inside(k) * l + t);
        p.walls.push_back(w);
        p.wall_circles.push_back(d.ring_inside(k) * l);
    }
    p.wall_height = d.h * l;
    p.plate_outside = d.ring_inside(d.rings) * l + 2 * t;
    // The hole fits what passes through the plate's front face. If the plate sits on the cone,
    // that is the cone's width at that depth plus its wall measured along the radius; otherwise it
    // is the tube's outside.
    p.plate_hole = d.inside_at(-p.plate_behind_mouth / l) * l + 2 * (d.L > 0 && d.s + d.h < d.L ? radial : t);
    p.cap = d.D * l + 2 * t;
    double room = a4_width - 2 * margin;
    // Walls are divided only when this brings the whole template within A4's width: the plate
    // beside the end disc, the tube's wrap and the full circle of the cone's net must fit already.
    // If one of them does not, the walls stay undivided.
    bool rest_fits = p.plate_outside + gap + p.cap <= room && p.tube_wrap + p.overlap <= room
                     && (!p.cone || 2 * p.net_outer <= room);
    for (ScalarParts::Wall& w : p.walls)
        if (w.wrap + p.overlap > room && rest_fits)
            while (w.wrap / w.pieces + p.overlap > room)
                ++w.pieces;
    return p;
}

std::optional<SampledFeed> read_scalar_template(const std::string& text)
{
    // These lengths are worked out again from the shipped design at the title's frequency, not
    // taken from the figures printed on the template, so the sheet it was drawn for makes no
    // difference.
    return read_ring_template(text, "scalar feed ", shipped_scalars(), [](const ScalarDesign& d, double l) {
        return std::vector<std::pair<std::string, double>>{{"Waveguide inside diameter D", d.D * l},
                                                           {"Mouth inside diameter M", d.M * l},
                                                           {"Cone's axial length L", d.L * l},
                                                           {"Outermost ring wall, outside diameter", d.outside() * l},
                                                           {"Rings' depth h", d.h * l},
                                                           {"Set-back s of the rings' openings behind the mouth", d.s * l}};
    });
}

Drawing write_scalar_template(std::ostream& os, const ScalarDesign& d, double wavelength, double freq,
                              double position, const std::string& descriptor, double sheet)
{
    // The pen and the direct writes below share one stream, so the header, the procedures and the
    // comment lines must all be out before the pen's first drawing call.
    Pen pen(os);
    ScalarParts p = scalar_parts(d, wavelength, sheet);
    double l = wavelength;
    std::ostringstream title;
    // "scalar feed ", the name, " for " and " MHz" are what read_scalar_template looks for, so
    // both must change together. The frequency is rounded to whole MHz, and that rounded value is
    // what is read back.
    title << "Template for scalar feed " << d.name << " for " << std::fixed << std::setprecision(0) << freq << " MHz";

    ps_header(os, TemplateKind::horn);
    ps_mm_procedure(os);
    ps_in_procedure(os);
    ps_scale_block(os);
    // Must stay near the top of the output, because the reader looks at the first 20 lines only.
    os << "% " << title.str() << "\n";
    ps_identification(os, descriptor);
    os << "% Cut the parts from sheet " << thickness(p.sheet) << " thick; roll the tube"
       << (p.cone ? ", the cone" : "") << " and the rings' walls on a\n"
       << "% mandrel, overlap their seams and solder them; solder the back plate on the\n"
       << "% " << (p.cone && d.s + d.h < d.L ? "cone" : "tube") << ", its front face "
       << length(p.plate_behind_mouth) << " behind the mouth, each wall on its\n"
       << "% circle on the plate's front face, and the disc over the tube's foot.\n";

    // The sheet counts as the design's own when it is within 0.005 mm, half the last digit that
    // thickness() prints in mm. A positive `position` puts the phase centre ahead of the mouth.
    std::vector<std::string> lines = {
        title.str(),
        descriptor,
        "Sheet " + thickness(p.sheet) + " thick for every part"
            + (std::fabs(p.sheet - d.wall * l) < 0.005 ? std::string(" (the design's walls)")
                                                       : " (the design's walls are " + thickness(d.wall * l) + ")"),
        "Waveguide inside diameter D = " + length(d.D * l)
            + (p.cone ? ", cone to the mouth's inside diameter M = " + length(d.M * l) + ", " + length(d.L * l) + " long"
                      : std::string(", no cone: the tube's end is the mouth")),
        std::to_string(d.rings) + " rings, each " + length(d.w * l) + " wide between walls, " + length(d.h * l)
            + " deep; outermost wall " + length(d.outside() * l) + " outside",
        "Set-back s of the rings' openings behind the mouth = " + length(d.s * l),
        "Back plate's front face " + length(p.plate_behind_mouth) + " behind the mouth",
        std::string("Phase centre ") + length(std::fabs(position)) + (position >= 0 ? " ahead of" : " behind")
            + " the mouth: put it at the dish's focus",
        "On the tube, from its top edge" + std::string(p.cone ? " (the cone's throat)" : " (the mouth)")
            + ": the probe (where TE11 is launched); the end disc closes its foot.",
    };
    // The net hangs from its apex: beyond a half-turn its ends rise above it.
    double half = p.net_angle / 2;
    // The overlap is set at the inner arc, where an angle spans the least width, so it is nowhere
    // narrower than asked. On an inner arc of 16.67 mm, 7 mm is 24.1 degrees, which makes 11.2 mm
    // at an outer arc of 26.67.
    double tab = p.cone ? p.overlap / p.net_inner * degrees_per_radian : 0;  // the overlap's angle
    // Height of the overlap's outer corner above the apex, once that side passes the horizontal. A
    // half-angle of 108 degrees with a 24.1 degree overlap goes 42.1 past it, so an outer arc of
    // 26.67 mm rises 17.9 mm.
    double above = p.cone && half + tab > 90 ? p.net_outer * std::sin((half + tab - 90) / degrees_per_radian) : 0;
    // Every page of parts laid out from the top that A4 and Letter share,
    // its scale bars at the foot; a part that would reach into the bars
    // starts the next page, whole, so that each page prints on one sheet.
    // Above the bars a band stays clear for the PDF's own words and bars
    // on that sheet.
    const double page_top = shared_page_height - margin;
    const double page_floor = margin + 30 + 26;
    double x = margin;
    double y = page_top;
    // To be called before y is moved for a part, with the part's full height and the gap above it.
    // When it turns the page it puts y back at the top.
    auto room_for = [&](double height) {
        if (y - height < page_floor) {
            scale_bars(pen, x, margin + 21);
            pen.showpage();
            // In PostScript showpage resets the graphics state, so the font and line width have to
            // be set again on the new page.
            pen.font("Helvetica", 10);
            pen.width(1);
            y = page_top - line_step;
            pen.text(x, y, title.str() + ", parts continued");
        }
    };
    pen.font("Helvetica", 10);
    for (const std::string& s : lines) {
        y -= line_step;
        pen.text(x, y, s);
    }
    y -= line_step;

    // 1. The tube, its top edge at the cone's throat or the mouth.
    pen.width(1);
    room_for(gap + p.tube_length);
    // From here on y is the lower edge of the part drawn last, and the gap above each part holds
    // its caption.
    y -= gap + p.tube_length;
    draw_wrap(pen, x, y, p.tube_wrap, p.tube_length, p.overlap);
    double tube_top = p.cone ? d.L * l : 0;  // from the mouth
    pen.text(x, y + p.tube_length + 3,
             "1. Waveguide tube: " + length(p.tube_wrap) + " around (+ " + length(p.overlap) + " overlap) x "
                 + length(p.tube_length) + (p.cone ? ", the cone's throat at the top edge" : ", the mouth at the top edge"));
    // Marks on the tube are measured from its top edge, not from the mouth. With an 8 mm cone and
    // the plate 12 mm behind the mouth, the line falls 4 mm down; a plate that meets the cone is
    // marked on the net instead.
    if (p.plate_behind_mouth > tube_top) {
        double at = p.plate_behind_mouth - tube_top;
        mark_across(pen, x, x + p.tube_wrap, y + p.tube_length - at);
        pen.text(x + 2, y + p.tube_length - at - 4, "plate " + length(at));
    }
    // The probe is drawn only where it falls on the tube itself, between its top edge and its
    // foot.
    if (p.launch && *p.launch > tube_top && *p.launch - tube_top < p.tube_length) {
        double at = *p.launch - tube_top;
        mark_across(pen, x, x + p.tube_wrap, y + p.tube_length - at);
        pen.text(x + 2, y + p.tube_length - at - 4, "probe " + length(at));
    }

    // 2. The cone's net: an annular sector hung from its apex, symmetric
    // about the vertical, the overlap as a dashed radius at one side.
    int part = 2;
    if (p.cone) {
        room_for(gap + above + p.net_outer);
        // Set one outer radius in from the margin, so that even a net spreading past a half-turn
        // stays to the right of it.
        double apex_x = x + p.net_outer, apex_y = y - gap - above;
        double lowest = apex_y - p.net_outer;
        // The angles run counterclockwise from the right, so 270 points straight down and the net
        // spreads equally to both sides; the overlap is added beyond a0 only.
        double a0 = 270 - half, a1 = 270 + half;
        pen.newpath();
        pen.arc(apex_x, apex_y, p.net_outer, a0 - tab, a1, true);
        // Drawn back in the opposite direction, so that the two arcs and the straight edges
        // between them make one closed outline.
        pen.arc(apex_x, apex_y, p.net_inner, a1, a0 - tab, false);
        pen.closepath();
        pen.stroke();
        pen.newpath();
        pen.dash("4 4");
        double rad = a0 / degrees_per_radian;
        pen.move(apex_x + p.net_inner * std::cos(rad), apex_y + p.net_inner * std::sin(rad));
        pen.line(apex_x + p.net_outer * std::cos(rad), apex_y + p.net_outer * std::sin(rad));
        pen.stroke("\n", Ink::mark);
        pen.dash("");
        // Where the plate's front face meets the cone, when it does.
        if (d.s + d.h < d.L) {
            // A depth along the axis is longer along the slope by 1 / cos(flare). With a flare
            // whose cosine is 0.8, a plate 4 mm behind the mouth lies 5 mm in from the outer arc.
            // The arc leaves out the overlap.
            double r = p.net_outer - p.plate_behind_mouth / std::cos(std::atan((d.M - d.D) / 2 / d.L));
            pen.newpath();
            pen.dash("2 3");
            pen.arc(apex_x, apex_y, r, a0, a1, true);
            pen.stroke("\n", Ink::mark);
            pen.dash("");
        }
        // The caption follows the height of the inner corner on the overlap's side, and the limit
        // of 90 degrees keeps it from going higher than just above the apex.
        pen.text(x, apex_y - p.net_inner * std::cos(std::min(half + tab, 90.0) / degrees_per_radian) + 3,
                 std::to_string(part) + ". Cone: arcs " + length(p.net_outer) + " (mouth) and " + length(p.net_inner)
                     + " (throat) from the apex, " + degrees(p.net_angle) + " (+ " + length(p.overlap) + " overlap)");
        y = lowest;
        ++part;
    }

    // The rings' walls.
    for (std::size_t k = 0; k < p.walls.size(); ++k) {
        const ScalarParts::Wall& w = p.walls[k];
        // Room is asked for piece by piece, so one wall may run on to the next page. Its pieces
        // share a single part number, which moves on only after the last.
        for (int piece = 1; piece <= w.pieces; ++piece) {
            room_for(gap + p.wall_height);
            y -= gap + p.wall_height;
            draw_wrap(pen, x, y, w.piece(), p.wall_height, p.overlap);
            std::string which = w.pieces == 1 ? std::string("")
                                              : " piece " + std::to_string(piece) + " of " + std::to_string(w.pieces) + ",";
            pen.text(x, y + p.wall_height + 3,
                     std::to_string(part) + ". Ring " + std::to_string(k + 1) + "'s wall," + which + " "
                         + length(w.piece()) + " around (+ " + length(p.overlap) + " overlap) x "
                         + length(p.wall_height) + " (depth h)");
        }
        ++part;
    }

    // The back plate with the walls' circles, and the end disc beside it.
    room_for(gap + p.plate_outside);
    y -= gap + p.plate_outside;
    double cx = x + p.plate_outside / 2, cy = y + p.plate_outside / 2;
    circle(pen, cx, cy, p.plate_outside / 2);
    circle(pen, cx, cy, p.plate_hole / 2);
    for (double dia : p.wall_circles)
        circle(pen, cx, cy, dia / 2, true);
    // A small cross at the common centre of the hole and the walls' circles, to set compasses on.
    pen.newpath();
    pen.move(cx - 3, cy);
    pen.line(cx + 3, cy);
    pen.move(cx, cy - 3);
    pen.line(cx, cy + 3);
    pen.stroke("\n", Ink::mark);
    std::string circles;
    for (std::size_t k = 0; k < p.wall_circles.size(); ++k)
        circles += (k == 0 ? "" : ", ") + length(p.wall_circles[k]);
    pen.text(x, y + p.plate_outside + 3 + line_step,
             std::to_string(part) + ". Back plate: " + length(p.plate_outside) + " outside, hole " + length(p.plate_hole)
                 + (p.cone && d.s + d.h < d.L ? " (the cone's outside there)" : " (the tube's outside)"));
    pen.text(x, y + p.plate_outside + 3, "walls stand inside the dashed circles: " + circles);
    ++part;
    // The disc shares the plate's lower edge and needs no room of its own: it is smaller than the
    // plate, which reaches beyond the rings.
    double kx = x + p.plate_outside + gap + p.cap / 2, ky = y + p.cap / 2;
    circle(pen, kx, ky, p.cap / 2);
    pen.text(x + p.plate_outside + gap, y + p.cap + 3 + line_step,
             std::to_string(part) + ". End disc: " + length(p.cap) + " (the tube's outside),");
    pen.text(x + p.plate_outside + gap, y + p.cap + 3, "soldered over the tube's foot");

    // room_for finishes only the pages it turns, so the last page gets its scale bars and its
    // showpage here.
    scale_bars(pen, x, margin + 21);
    pen.showpage();
    return pen.finish(title.str());
}
