#include "feeds/choke_template.h"

#include "antenna/exact_pi.h"
#include "console/units.h"
#include "drawing/pen.h"
#include "drawing/scale_bars.h"
#include "antenna/constants.h"
#include "console/option_words.h"
#include "feeds/choke_catalogue.h"
#include "feeds/facts_page.h"
#include "feeds/launched_tube.h"
#include "feeds/ring_feed_sheet.h"
#include "postscript/template_file.h"
#include "postscript/template_lines.h"

#include <algorithm>
#include <cmath>
#include <iomanip>
#include <ostream>
#include <sstream>

namespace {

constexpr double half_turn = exact_pi;
// The solder seam's overlap on each wrap, mm: enough to tin and sweat.
constexpr double overlap_width = 7.0;
// Behind the back plate the tube runs on for the launcher: a probe a
// quarter of a guide wavelength in front of the tube's closed end, or a
// transition from rectangular guide. Wavelengths.
constexpr double tube_behind_plate = 0.75;
constexpr double margin = choke_page_margin;  // mm, the page's edge to the parts
constexpr double gap = 16.0;        // mm between parts, for their labels
constexpr double line_step = 5.0;   // mm between lines of 10-point text
constexpr double a4_width = 210.0;

void label(Pen& pen, double x, double y, const std::string& text) { pen.text(x, y, text); }

}  // namespace

ChokeParts choke_parts(const ChokeDesign& d, double wavelength, double sheet)
{
    ChokeParts p;
    double l = wavelength;
    p.sheet = sheet > 0 ? sheet : d.wall * l;
    double t = p.sheet;
    p.tube_wrap = half_turn * (d.D * l + t);
    p.plate_behind_mouth = (d.s + d.h) * l;
    p.tube_length = d.tube_closed ? *d.tube_closed * l : (d.s + d.h + tube_behind_plate) * l + t;
    if (d.launch) {
        p.launch = *d.launch * l;
        // As built, the probe's launcher closes the tube at its own short.
        if (std::optional<double> end = launched_tube_end(d.D * l, *p.launch, c / (l * 1000.0)))
            p.tube_length = *end;
    }
    // The wall stands around the plate's edge, so that the ring is h deep
    // in front of the plate.
    p.wall_wrap = half_turn * (d.ring_inside() * l + t);
    p.wall_height = d.h * l + t;
    p.plate_outside = d.ring_inside() * l;
    p.plate_hole = d.D * l + 2 * t;
    p.cap = p.plate_hole;
    p.slot = (p.plate_outside - p.plate_hole) / 2;
    p.overlap = overlap_width;
    // Cut in pieces only where that lets the whole template print on A4.
    double room = a4_width - 2 * margin;
    if (p.wall_wrap + p.overlap > room && p.plate_outside + gap + p.cap <= room && p.tube_wrap + p.overlap <= room)
        while (p.wall_wrap / p.wall_pieces + p.overlap > room)
            ++p.wall_pieces;
    return p;
}

std::optional<SampledFeed> read_choke_template(const std::string& text)
{
    return read_ring_template(text, "choke-ring feed ", shipped_chokes(), [](const ChokeDesign& d, double l) {
        return std::vector<std::pair<std::string, double>>{{"Waveguide inside diameter D", d.D * l},
                                                           {"Ring's outer wall, inside diameter", d.ring_inside() * l},
                                                           {"Ring's depth h", d.h * l},
                                                           {"Set-back s of the ring's opening behind the mouth", d.s * l}};
    });
}

Drawing write_choke_template(std::ostream& os, const ChokeDesign& d, double wavelength, double freq,
                             double position, const std::string& descriptor, UnitSystem shown, double sheet)
{
    // The lengths to a tenth of a mm, the sheet to a hundredth.
    auto length = [shown](double mm) { return fixed_length(mm, 1, shown); };
    auto thickness = [shown](double mm) { return fixed_length(mm, 2, shown); };
    Pen pen(os);
    ChokeParts p = choke_parts(d, wavelength, sheet);
    double l = wavelength;
    std::ostringstream title;
    title << "Template for choke-ring feed " << d.name << " for " << std::fixed << std::setprecision(0) << freq
          << " MHz";

    ps_header(os, TemplateKind::horn);
    ps_mm_procedure(os);
    ps_in_procedure(os);
    ps_scale_block(os);
    os << "% " << title.str() << "\n";
    ps_identification(os, descriptor);
    os << "% Cut the parts from sheet " << thickness(p.sheet) << " thick; roll the tube and the ring's wall on a\n"
       << "% mandrel, overlap their seams and solder them; solder the back plate on the\n"
       << "% tube, its front face " << length(p.plate_behind_mouth) << " behind the tube's mouth, the wall\n"
       << "% around the plate's edge, and the disc over the tube's foot.\n";

    std::vector<std::string> lines = {
        title.str(),
        descriptor,
        "Sheet " + thickness(p.sheet) + " thick for every part"
            + (std::fabs(p.sheet - d.wall * l) < 0.005 ? std::string(" (the design's walls)")
                                                       : " (the design's walls are " + thickness(d.wall * l) + ")"),
        "Waveguide inside diameter D = " + length(d.D * l),
        "Ring: inside diameter " + length(d.ring_inside() * l) + ", radial width " + length(p.slot)
            + (std::fabs(p.slot - d.w * l) < 0.005 ? std::string("") : " (the design's w " + length(d.w * l) + ")")
            + ", depth h " + length(d.h * l),
        "Set-back s of the ring's opening behind the waveguide's mouth = " + length(d.s * l),
        "Back plate's front face " + length(p.plate_behind_mouth) + " behind the mouth",
        std::string("Phase centre ") + length(std::fabs(position)) + (position >= 0 ? " ahead of" : " behind")
            + " the mouth: put it at the dish's focus",
        "On the tube, from the mouth at its top edge: the back plate's front face and the probe",
        "(where TE11 is launched); the end disc closes the tube at its foot.",
    };
    // Every page of parts laid out from the top that A4 and Letter share,
    // its scale bars at the foot; a part that would reach into the bars
    // starts the next page, whole, so that each page prints on one sheet.
    // Above the bars a band stays clear for the PDF's own words and bars
    // on that sheet.
    const double page_top = shared_page_height - margin;
    const double page_floor = margin + 30 + 26;
    double x = margin;
    double y = page_top;
    auto room_for = [&](double height) {
        if (y - height < page_floor) {
            scale_bars(pen, x, margin + 21);
            pen.showpage();
            pen.font("Helvetica", 10);
            pen.width(1);
            y = page_top - line_step;
            label(pen, x, y, title.str() + ", parts continued");
        }
    };
    pen.font("Helvetica", 10);
    for (const std::string& s : lines) {
        y -= line_step;
        label(pen, x, y, s);
    }
    y -= line_step;

    pen.width(1);
    room_for(gap + p.tube_length);
    y -= gap + p.tube_length;
    draw_wrap(pen, x, y, p.tube_wrap, p.tube_length, p.overlap);
    // The back plate's line across the tube, from the mouth's edge at the top.
    pen.newpath();
    pen.dash("2 3");
    pen.move(x, y + p.tube_length - p.plate_behind_mouth);
    pen.line(x + p.tube_wrap, y + p.tube_length - p.plate_behind_mouth);
    pen.stroke("\n", Ink::mark);
    pen.dash("");
    label(pen, x, y + p.tube_length + 3,
          "1. Waveguide tube: " + length(p.tube_wrap) + " around (+ " + length(p.overlap) + " overlap) x "
              + length(p.tube_length) + ", the mouth at the top edge");
    label(pen, x + 2, y + p.tube_length - p.plate_behind_mouth - 4, "plate " + length(p.plate_behind_mouth));
    if (p.launch && *p.launch < p.tube_length) {
        pen.newpath();
        pen.dash("2 3");
        pen.move(x, y + p.tube_length - *p.launch);
        pen.line(x + p.tube_wrap, y + p.tube_length - *p.launch);
        pen.stroke("\n", Ink::mark);
        pen.dash("");
        label(pen, x + 2, y + p.tube_length - *p.launch - 4, "probe " + length(*p.launch));
    }

    for (int piece = 1; piece <= p.wall_pieces; ++piece) {
        room_for(gap + p.wall_height);
        y -= gap + p.wall_height;
        draw_wrap(pen, x, y, p.piece(), p.wall_height, p.overlap);
        std::string which = p.wall_pieces == 1 ? std::string("")
                                               : " piece " + std::to_string(piece) + " of " + std::to_string(p.wall_pieces)
                                                     + ",";
        label(pen, x, y + p.wall_height + 3,
              "2. Ring's outer wall," + which + " " + length(p.piece()) + " around (+ " + length(p.overlap)
                  + " overlap) x " + length(p.wall_height) + " (depth h + the plate)");
    }

    room_for(gap + p.plate_outside);
    y -= gap + p.plate_outside;
    double cx = x + p.plate_outside / 2, cy = y + p.plate_outside / 2;
    pen.newpath();
    pen.arc(cx, cy, p.plate_outside / 2, 0, 360, true);
    pen.closepath();
    pen.stroke();
    pen.newpath();
    pen.arc(cx, cy, p.plate_hole / 2, 0, 360, true);
    pen.closepath();
    pen.stroke();
    pen.newpath();
    pen.move(cx - 3, cy);
    pen.line(cx + 3, cy);
    pen.move(cx, cy - 3);
    pen.line(cx, cy + 3);
    pen.stroke("\n", Ink::mark);
    label(pen, x, y + p.plate_outside + 3,
          "3. Back plate: " + length(p.plate_outside) + " outside, hole " + length(p.plate_hole)
              + " (the tube's outside)");
    // The tube's foot closed by a disc of its outside, beside the plate.
    double kx = x + p.plate_outside + gap + p.cap / 2, ky = y + p.cap / 2;
    pen.newpath();
    pen.arc(kx, ky, p.cap / 2, 0, 360, true);
    pen.closepath();
    pen.stroke();
    label(pen, x + p.plate_outside + gap, y + p.cap + 3 + line_step, "4. End disc: " + length(p.cap) + " (the tube's outside),");
    label(pen, x + p.plate_outside + gap, y + p.cap + 3, "soldered over the tube's foot");

    scale_bars(pen, x, margin + 21);
    pen.showpage();
    return pen.finish(title.str());
}
