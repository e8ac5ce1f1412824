#include "launchers/launcher_template.h"

#include "console/units.h"
#include "drawing/pen.h"
#include "drawing/scale_bars.h"
#include "postscript/template_file.h"

#include <algorithm>
#include <cmath>
#include <iomanip>
#include <ostream>
#include <sstream>

namespace {

constexpr double margin = 20.0;     // mm, the page's edge to the parts
constexpr double line_step = 5.0;   // mm between lines of 10-point text
// The first line's baseline, mm: from the top that A4 (297 mm) and Letter
// (279.4 mm) share, so that the page prints on either as it stands.
constexpr double shared_page_height = 279.4;
constexpr double page_top = shared_page_height - margin;
// The width that A4 (210 mm) and Letter (215.9 mm) share, and the room that
// the distance from the short needs beside its dimension line: its line and
// a figure of up to nine characters.
constexpr double shared_page_width = 210.0;
// The lowest ink of a page that a sheet holds whole with the PDF's words
// beneath it, mm from the page's foot.
constexpr double lowest_ink = 40.0;
constexpr double dimension_room = 30.0;

std::string length(double mm, UnitSystem shown)
{
    std::ostringstream os;
    os << std::fixed << std::setprecision(shown == UnitSystem::english ? 3 : 2) << length_in(shown, mm) << " "
       << unit_symbol(shown);
    return os.str();
}

std::string mhz(double v)
{
    std::ostringstream os;
    os << std::fixed << std::setprecision(0) << v << " MHz";
    return os.str();
}

std::string guide_text(const LauncherGuide& g, UnitSystem shown)
{
    if (g.family == GuideFamily::rectangular)
        return length(g.a, shown) + " x " + length(g.b, shown) + " rectangular guide";
    return length(g.D, shown) + " circular guide";
}

// The lines as the page holds them at 10 points: none wider than 95
// characters (167 mm), a longer one broken at a blank.
std::vector<std::string> page_lines(const Launcher& l, const LauncherGuide& g, double freq)
{
    std::vector<std::string> out;
    for (std::string s : launcher_lines(l, g, freq)) {
        while (s.size() > 95) {
            std::size_t cut = s.rfind(' ', 95);
            if (cut == std::string::npos || cut == 0)
                break;
            out.push_back(s.substr(0, cut));
            s = "  " + s.substr(cut + 1);
        }
        out.push_back(s);
    }
    return out;
}

// The wall's length drawn below the hole.
double below_hole(const Launcher& l) { return std::max(2 * l.hole, 20.0); }

void draw_page(Pen& pen, const Launcher& l, const LauncherGuide& g, double freq)
{
    const LauncherLayout at = launcher_layout(l, g);
    const bool rect = g.family == GuideFamily::rectangular;
    pen.font("Helvetica-Bold", 14);
    pen.text(margin, page_top, "Probe launcher, " + mhz(freq));
    pen.font("Helvetica", 10);
    pen.text(margin, page_top - 6, launcher_title(l, g));
    pen.font("Helvetica", 10);
    double y = page_top - 8;
    for (const std::string& s : page_lines(l, g, freq)) {
        y -= line_step;
        pen.text(margin, y, s);
    }

    // The wall: its two edges along the guide, the short's face across the
    // top, the centre line dashed.
    const double bottom = at.hole_y - below_hole(l);
    pen.width(1);
    pen.newpath();
    pen.move(at.wall_left, bottom);
    pen.line(at.wall_left, at.short_y);
    pen.line(at.wall_left + at.wall_width, at.short_y);
    pen.line(at.wall_left + at.wall_width, bottom);
    pen.stroke("\n", Ink::mark);
    pen.newpath();
    pen.dash("6 3");
    pen.move(at.hole_x, bottom);
    pen.line(at.hole_x, at.short_y);
    pen.stroke("\n", Ink::mark);
    pen.dash("");
    // The hole and its crosshair.
    pen.newpath();
    pen.arc(at.hole_x, at.hole_y, l.hole / 2, 0, 360, true);
    pen.closepath();
    pen.stroke("\n", Ink::mark);
    const double arm = l.hole / 2 + 4;
    pen.newpath();
    pen.move(at.hole_x - arm, at.hole_y);
    pen.line(at.hole_x + arm, at.hole_y);
    pen.move(at.hole_x, at.hole_y - arm);
    pen.line(at.hole_x, at.hole_y + arm);
    pen.width(0.5);
    pen.stroke("\n", Ink::mark);
    // The distance from the short, drawn beside the wall; where a wide
    // guide's wall leaves no room for it on the sheet, inside the wall,
    // a quarter of the way across, clear of the hole on the centre line.
    const double outside_x = at.wall_left + at.wall_width + 8;
    const double dim_x =
        outside_x + dimension_room <= shared_page_width - 10 ? outside_x : at.wall_left + at.wall_width / 4;
    pen.newpath();
    pen.move(dim_x - 3, at.short_y);
    pen.line(dim_x + 3, at.short_y);
    pen.move(dim_x, at.short_y);
    pen.line(dim_x, at.hole_y);
    pen.move(dim_x - 3, at.hole_y);
    pen.line(dim_x + 3, at.hole_y);
    pen.stroke("\n", Ink::mark);
    pen.width(1);
    pen.text(dim_x + 5, (at.short_y + at.hole_y) / 2, length(l.from_short, l.shown));
    pen.text(at.wall_left, at.short_y + 3,
             std::string(rect ? "Broad wall" : "Tube") + " from outside, " + length(at.wall_width, l.shown)
                 + (rect ? " inside width" : " inside diameter") + "; the short's inside face at the top");
    pen.text(at.wall_left, bottom - 6,
             rect ? "The hole on the centre line, halfway between the narrow walls' outside faces"
                  : "The hole on a line along the tube; the probe sets the plane of E");

    // The gauge: the inside wall's line, the pin standing from it at true
    // length and diameter.
    const double gx = at.gauge_left, gy = at.gauge_y;
    pen.newpath();
    pen.move(gx, gy - 8);
    pen.line(gx, gy + 8);
    pen.stroke("\n", Ink::mark);
    // A top hat's disc is drawn at the pin's end, its top face on the
    // gauge's right line.
    const double pin_end = l.probe_length - (l.disc_thickness ? *l.disc_thickness : 0.0);
    pen.newpath();
    pen.move(gx, gy - l.pin / 2);
    pen.line(gx + pin_end, gy - l.pin / 2);
    pen.line(gx + pin_end, gy + l.pin / 2);
    pen.line(gx, gy + l.pin / 2);
    pen.closepath();
    pen.stroke("\n", Ink::mark);
    if (l.disc && l.disc_thickness) {
        pen.newpath();
        pen.move(gx + pin_end, gy - *l.disc / 2);
        pen.line(gx + l.probe_length, gy - *l.disc / 2);
        pen.line(gx + l.probe_length, gy + *l.disc / 2);
        pen.line(gx + pin_end, gy + *l.disc / 2);
        pen.closepath();
        pen.stroke("\n", Ink::mark);
    }
    pen.newpath();
    pen.move(gx + l.probe_length, gy - 8);
    pen.line(gx + l.probe_length, gy + 8);
    pen.width(0.5);
    pen.stroke("\n", Ink::mark);
    pen.width(1);
    const double second = at.compact ? gy + 11 : gy - 14;
    pen.text(gx, at.compact ? gy + 16 : gy + 11,
             "Probe-length gauge: " + length(l.probe_length, l.shown) + ", the inside wall (left line)");
    if (l.disc && l.disc_thickness)
        pen.text(gx, second, "to the disc's top face (right line), the pin " + length(l.pin, l.shown) + " across, the disc "
                                  + length(*l.disc, l.shown) + " across and " + length(*l.disc_thickness, l.shown) + " thick");
    else
        pen.text(gx, second, "to the pin's end (right line), the pin " + length(l.pin, l.shown) + " across");

    // The bars under the gauge (or beside it), clear of the notes a PDF
    // prints at the foot.
    scale_bars(pen, at.bars_x, at.bars_y);
}

}  // namespace

LauncherLayout launcher_layout(const Launcher& l, const LauncherGuide& g)
{
    LauncherLayout at;
    at.wall_left = margin;
    at.wall_width = g.size();
    // Below the text: the title, its lines, a gap.
    at.short_y = page_top - 2 - static_cast<double>(page_lines(l, g, 0).size()) * line_step - 14;
    at.hole_x = at.wall_left + at.wall_width / 2;
    at.hole_y = at.short_y - l.from_short;
    at.gauge_left = margin;
    at.gauge_y = at.hole_y - below_hole(l) - 24;
    at.bars_x = margin;
    at.bars_y = at.gauge_y - 32;
    // The bars' lowest words 21 mm under the 100 mm bar; the page's foot
    // keeps room for the PDF's words (26 mm) above the sheet's margin.
    const double bars_right = margin + l.probe_length + 15 + 101.6;
    if (at.bars_y - 24 < lowest_ink && bars_right <= shared_page_width - 10) {
        at.compact = true;
        at.gauge_y = at.hole_y - below_hole(l) - 27;
        at.bars_x = margin + l.probe_length + 15;
        at.bars_y = at.gauge_y - 2;
    }
    return at;
}

std::vector<std::string> launcher_lines(const Launcher& l, const LauncherGuide& g, double freq)
{
    const bool rect = g.family == GuideFamily::rectangular;
    std::vector<std::string> out;
    std::ostringstream guide_part;
    guide_part << std::fixed << std::setprecision(3) << l.from_short / l.guide_wavelength;
    if (l.disc && l.disc_thickness) {
        out.push_back("Probe (pin " + length(l.pin, l.shown) + ") " + length(l.probe_length, l.shown)
                      + " long from the inside wall to the disc's top face,");
        out.push_back("with a disc (top hat) " + length(*l.disc, l.shown) + " across and "
                      + length(*l.disc_thickness, l.shown) + " thick at its end;");
    } else {
        out.push_back("Probe (pin " + length(l.pin, l.shown) + ") " + length(l.probe_length, l.shown) + " long from the inside wall,");
    }
    out.push_back("its axis " + length(l.from_short, l.shown) + " from the short's inside face (" + guide_part.str()
                  + " guide wavelength)");
    out.push_back("Hole " + length(l.hole, l.shown) + " for the connector's PTFE, flush with the inside wall,");
    out.push_back(rect ? "on the broad wall's centre line" : "radial, through the tube's wall");
    std::ostringstream rl;
    rl << std::fixed << std::setprecision(1) << "Return loss " << l.return_loss << " dB at " << mhz(freq);
    out.push_back(rl.str());
    if (l.band_lo && l.band_hi)
        out.push_back("20 dB or better from " + mhz(*l.band_lo) + " to " + mhz(*l.band_hi)
                      + (l.band_at_table_edge ? " (or more: the table ends there)" : ""));
    else
        out.push_back("20 dB return loss nowhere near " + mhz(freq));
    out.push_back("From full-wave tables (openEMS FDTD, " + l.table + "), interpolated; "
                  + (l.disc ? "a top-hat probe." : "a plain pin."));
    if (l.disc)
        out.push_back("A top hat's match is broad and shallow, near 20 dB across the band: a dB or two (the model's "
                      "mesh, the build) moves the band's edges far.");
    for (const std::string& w : l.warnings)
        out.push_back("Warning: " + w);
    return out;
}

std::string launcher_title(const Launcher& l, const LauncherGuide& g)
{
    return l.connector + (l.disc ? " with a top-hat probe" : "") + " in a " + guide_text(g, l.shown);
}

std::string launcher_summary(const Launcher& l)
{
    return l.connector + ", probe " + length(l.probe_length, l.shown) + " long from the inside wall"
           + (l.disc && l.disc_thickness ? " to its disc's top face (disc " + length(*l.disc, l.shown) + " across, "
                                               + length(*l.disc_thickness, l.shown) + " thick)"
                                         : "")
           + ", hole " + length(l.hole, l.shown);
}

Drawing write_launcher_template(std::ostream& os, const Launcher& l, const LauncherGuide& g, double freq,
                                const std::string& descriptor)
{
    Pen pen(os);
    const std::string title = "Template for probe launcher for " + mhz(freq);
    ps_header(os, TemplateKind::horn);
    ps_mm_procedure(os);
    ps_in_procedure(os);
    ps_scale_block(os);
    os << "% " << title << "\n";
    ps_identification(os, descriptor);
    for (const std::string& s : launcher_lines(l, g, freq))
        os << "% " << comment_text(s) << "\n";
    draw_page(pen, l, g, freq);
    pen.showpage();
    Drawing d = pen.finish(title);
    if (!d.pages.empty())
        d.pages.front().notes = {launcher_summary(l) + ", its axis " + length(l.from_short, l.shown) + " from the short."};
    return d;
}

DrawnPage launcher_page(const Launcher& l, const LauncherGuide& g, double freq)
{
    // Drawn by the pen into PostScript that no file keeps.
    std::ostringstream scratch;
    Pen pen(scratch);
    draw_page(pen, l, g, freq);
    pen.showpage();
    Drawing d = pen.finish("");
    DrawnPage page = d.pages.empty() ? DrawnPage() : d.pages.front();
    page.notes = {"Probe launcher for the feed's " + guide_text(g, l.shown) + " at " + mhz(freq) + ": " + launcher_summary(l)
                  + ", its axis " + length(l.from_short, l.shown) + " from the short."};
    return page;
}

void add_launcher_page(Drawing& drawing, const LauncherGuide& guide, double freq, UnitSystem shown)
{
    if (drawing.pages.empty())
        return;
    Launcher l;
    if (Status none = design_launcher(shipped_launcher_tables(), guide, freq, LauncherConnector{}, l)) {
        drawing.pages.front().notes.push_back("No probe launcher from the tables for this guide: " + none->reason + ".");
        return;
    }
    l.shown = shown;
    drawing.pages.front().notes.push_back("Probe launcher: " + l.connector + ", probe " + length(l.probe_length, l.shown)
                                          + " long, its axis " + length(l.from_short, l.shown)
                                          + " from the guide's closed end (page " + std::to_string(drawing.pages.size() + 1)
                                          + ").");
    drawing.pages.push_back(launcher_page(l, guide, freq));
}
