/*
 * Writes the feed report as text: the dish, the table of candidates with the reasons for those
 * refused, then the chosen feed with its dimensions, placing and launcher. The figures come ready
 * in Candidate and FeedDish, lengths in mm and angles in radians, except that a ring feed's design
 * is held in wavelengths and is multiplied by the candidate's wavelength as it is printed.
 * write_chosen calls on write_dimensions, placing_lines and write_feed_launcher in turn.
 * launched_closed_end serves both the dimensions and the launcher's lines, so the two give the
 * same tube end.
 */
#include "feeds/feed_report.h"

#include "antenna/exact_pi.h"
#include "launchers/launcher_template.h"
#include "console/units.h"
#include "feeds/feed_placement.h"
#include "feeds/launched_tube.h"
#include "feeds/ring_feed_reflection.h"
#include "pattern/feed_analysis.h"

#include <cmath>
#include <iomanip>
#include <ostream>
#include <sstream>
#include <string>

namespace {

constexpr double degrees_per_radian = 180 / exact_pi;

// A length in the report's units with its symbol, to `decimals` places
// in mm (two more in inches).
std::string length(double mm, UnitSystem shown, int decimals = 1) { return fixed_length(mm, decimals, shown); }

// Formats in a stream of its own, so that std::fixed and the precision don't stick to the report's
// stream.
std::string fixed(double v, int decimals)
{
    std::ostringstream os;
    os << std::fixed << std::setprecision(decimals) << v;
    return os.str();
}

std::string percent(double ratio) { return fixed(100 * ratio, 1) + " %"; }

// A figure at a frequency that the design's tables may not hold.
std::string percent(const std::optional<double>& ratio) { return ratio ? percent(*ratio) : "- (not in its tables)"; }

// A negative width is a marker, not an angle, and is printed as "over 360"; otherwise 1.2 radians
// prints as 69.
std::string beam(double bw) { return bw < 0 ? "over 360" : fixed(bw * degrees_per_radian, 0); }

// The one-line summary for the table's second column. Horn sizes are already in mm; choke and
// scalar designs are in wavelengths, so 0.7 at a wavelength of 200 mm is shown as 140 mm. A ring
// feed without a design gives an empty cell.
std::string main_dimensions(const Candidate& c, UnitSystem shown)
{
    switch (c.kind) {
    case FeedKind::pyramidal:
        return "mouth " + length(c.pyramid.H_aperture, shown) + " x " + length(c.pyramid.E_aperture, shown) + ", length "
               + length(c.pyramid.axial_length, shown);
    case FeedKind::conical:
        return "mouth " + length(c.cone.mouth_dia, shown) + ", length " + length(c.cone.axial_length, shown);
    case FeedKind::dual_mode:
        return "mouth " + length(c.cone.mouth_dia, shown) + ", cone " + length(c.cone.axial_length, shown) + " + "
               + length(c.cone.straight_length, shown);
    case FeedKind::open_guide:
        return "inside " + length(c.cone.mouth_dia, shown);
    case FeedKind::choke:
        if (!c.choke)
            return "";
        return "guide " + length(c.choke->design.D * c.wavelength, shown) + ", ring "
               + length(c.choke->design.ring_outside() * c.wavelength, shown) + " (" + c.choke->design.name + ")";
    case FeedKind::scalar:
        if (!c.scalar)
            return "";
        return "mouth " + length(c.scalar->design.M * c.wavelength, shown) + ", " + std::to_string(c.scalar->design.rings)
               + " rings to " + length(c.scalar->design.outside() * c.wavelength, shown) + " (" + c.scalar->design.name
               + ")";
    }
    return "";
}

// Where the mouth goes, for a phase centre `focus_mm` behind it.
std::string position(double focus_mm, double wavelength, UnitSystem shown)
{
    // The sign only chooses the wording below; the amount is printed without it. Under 0.05 mm the
    // figure would round to 0.0, so the mouth is said to be at the focus.
    double mm = std::fabs(focus_mm);
    if (mm < 0.05)
        return "the mouth at the focus";
    std::string amount = length(mm, shown) + " (" + fixed(mm / wavelength, 2) + " wavelength)";
    return focus_mm > 0 ? "the mouth " + amount + " nearer the dish than the focus"
                        : "the mouth " + amount + " behind the focus, farther from the dish";
}

// One dimension to a line, in the report's units and in wavelengths: 60 mm at a wavelength of 240
// mm also shows 0.250 wavelength.
void both(std::ostream& os, const char* what, double mm, double wavelength, UnitSystem shown)
{
    os << "  " << what << " = " << length(mm, shown, 2) << " (" << fixed(mm / wavelength, 3) << " wavelength)\n";
}

// A ring feed's tube as built: closed at its launcher's short where the
// tables give a launcher, else where the design's table closes it.
void write_tube_end(std::ostream& os, const Candidate& c, double freq, const std::optional<double>& table_closed,
                    const std::optional<double>& launch, UnitSystem shown)
{
    const double l = c.wavelength;
    // The launcher's short comes first because it is what really closes the tube; the table's
    // value is only the fallback. This one is already in mm, while the table's is in wavelengths
    // and is multiplied by l. With neither, no line is written.
    std::optional<double> closed = launched_closed_end(c, freq);
    if (!closed && table_closed)
        closed = *table_closed * l;
    if (closed)
        both(os, "Tube closed behind the mouth", *closed, l, shown);
    if (launch)
        both(os, "Probe (TE11 launched) behind the mouth", *launch * l, l, shown);
}

// The full list for building the feed. The choke and scalar cases read their design without
// testing for it, so a candidate of those kinds must carry one.
void write_dimensions(std::ostream& os, const Candidate& c, double freq, UnitSystem shown)
{
    double l = c.wavelength;
    switch (c.kind) {
    case FeedKind::pyramidal:
        both(os, "Waveguide H-plane inside", c.pyramid.H_wg, l, shown);
        both(os, "Waveguide E-plane inside", c.pyramid.E_wg, l, shown);
        both(os, "H-plane aperture", c.pyramid.H_aperture, l, shown);
        both(os, "E-plane aperture", c.pyramid.E_aperture, l, shown);
        both(os, "Axial length, waveguide to mouth", c.pyramid.axial_length, l, shown);
        return;
    case FeedKind::conical:
    case FeedKind::dual_mode: {
        const ConeDimensions& h = c.cone;
        both(os, "Circular waveguide inside diameter", h.guide_dia, l, shown);
        both(os, "Aperture diameter", h.mouth_dia, l, shown);
        both(os, "Cone's axial length", h.axial_length, l, shown);
        // Half the difference of the diameters is the wall's rise over the cone's length: from 60
        // to 120 mm in 100 mm gives atan(0.3), 16.70 degrees.
        double flare = std::atan((h.mouth_dia - h.guide_dia) * 0.5 / h.axial_length);
        os << "  Flare half-angle = " << fixed(flare * degrees_per_radian, 2) << " degrees\n";
        if (c.kind == FeedKind::dual_mode)
            both(os, "Straight section after the cone, of the aperture's diameter", h.straight_length, l, shown);
        return;
    }
    case FeedKind::open_guide:
        both(os, "Circular waveguide inside diameter", c.cone.mouth_dia, l, shown);
        os << "  (a plain tube, its open end the mouth)\n";
        return;
    case FeedKind::choke: {
        const ChokeDesign& d = c.choke->design;
        both(os, "Waveguide inside diameter D", d.D * l, l, shown);
        both(os, "Walls, tube and ring", d.wall * l, l, shown);
        both(os, "Ring's radial width w, tube's outside to ring's inside", d.w * l, l, shown);
        both(os, "Ring's outer wall, inside diameter", d.ring_inside() * l, l, shown);
        both(os, "Ring's outer wall, outside diameter", d.ring_outside() * l, l, shown);
        both(os, "Ring's depth h, its opening to the back plate", d.h * l, l, shown);
        both(os, "Set-back s, the ring's opening behind the waveguide's mouth", d.s * l, l, shown);
        // The ring opens s behind the mouth and is h deep from there, so the plate lies at their
        // sum: 0.1 and 0.25 wavelength put it 0.35 behind the mouth.
        both(os, "Back plate's front face behind the mouth (s + h)", (d.s + d.h) * l, l, shown);
        both(os, "Back plate's hole (the tube's outside)", (d.D + 2 * d.wall) * l, l, shown);
        write_tube_end(os, c, freq, d.tube_closed, d.launch, shown);
        return;
    }
    case FeedKind::scalar: {
        const ScalarDesign& d = c.scalar->design;
        both(os, "Waveguide inside diameter D", d.D * l, l, shown);
        // A length L of 0 marks a design without a cone; M and L are then left out and a line says
        // what the mouth is.
        if (d.L > 0) {
            both(os, "Cone's mouth, inside diameter M", d.M * l, l, shown);
            both(os, "Cone's axial length L, guide to mouth", d.L * l, l, shown);
        } else {
            os << "  (no cone: the guide's own end is the mouth)\n";
        }
        both(os, "Walls, tube, cone and rings", d.wall * l, l, shown);
        os << "  Rings = " << d.rings << ", each w = " << length(d.w * l, shown, 2) << " (" << fixed(d.w, 3)
           << " wavelength) wide between the walls, the first from the cone's outside at the mouth\n";
        // Rings count from 1, from the inside outwards. The joined string lives until both()
        // returns, so passing its c_str() is sound.
        for (int k = 1; k <= d.rings; ++k)
            both(os, ("Ring " + std::to_string(k) + "'s outer wall, inside diameter").c_str(), d.ring_inside(k) * l, l, shown);
        both(os, "Outermost wall, outside diameter", d.outside() * l, l, shown);
        both(os, "Rings' depth h, their openings to the back plate", d.h * l, l, shown);
        both(os, "Set-back s, the rings' openings behind the mouth", d.s * l, l, shown);
        both(os, "Back plate's front face behind the mouth (s + h)", (d.s + d.h) * l, l, shown);
        write_tube_end(os, c, freq, d.tube_closed, d.launch, shown);
        return;
    }
    }
}

// The words beside a figure that tell how far to trust it; the error bounds are the shared
// constants, so a change to them shows here too. The aperture model leaves the switch for the
// return below, where only the dual-mode horn has a checked bound to quote.
std::string model_words(FigureModel m, FeedKind kind)
{
    switch (m) {
    case FigureModel::corrected:
        return "the full-wave table of a horn of this size in wavelengths, within " + fixed(corrected_model_error, 1)
               + " points of full wave on the horns checked";
    case FigureModel::table:
        return "full-wave tables of the design, within " + fixed(choke_table_error, 1) + " point of full wave";
    case FigureModel::aperture:
        break;
    }
    return kind == FeedKind::dual_mode
               ? "the aperture model, within " + fixed(dual_mode_model_error, 1) + " points of full wave where checked"
               : "the aperture model alone, not checked against full wave";
}

// Which model each serving kind's figures come from.
void write_models(std::ostream& os, const std::vector<Candidate>& all)
{
    os << "Where the figures come from (none from a run of this very feed):\n";
    // An empty `cannot` is what marks a candidate that serves the dish; the refused ones have no
    // figures to explain.
    for (const Candidate& c : all)
        if (c.cannot.empty())
            os << "  " << kind_name(c.kind) << ": " << model_words(c.model, c.kind) << "\n";
}

}  // namespace

// Gives the lines without line ends, which the caller adds: one for a centre-fed dish, three for
// an offset one.
std::vector<std::string> placing_lines(const Candidate& c, const FeedDish& dish, UnitSystem shown)
{
    std::vector<std::string> lines;
    if (!dish.offset) {
        // For a 1000 mm dish of f/D 0.4 the focus is 400 mm from the vertex and the rim's plane
        // 156.25 mm; a mouth 10 mm nearer the dish than the focus stands 233.75 mm beyond the rim.
        // Within 0.05 mm it is said to lie in the plane.
        double beyond = mouth_beyond_rim_plane(dish, c.focus_mm);
        if (std::fabs(beyond) < 0.05)
            lines.push_back("The mouth lies in the plane of the rim.");
        else
            lines.push_back("The mouth stands " + length(std::fabs(beyond), shown) + (beyond > 0 ? " beyond" : " inside the dish, below")
                            + " the plane of the rim, along the axis.");
        return lines;
    }
    // A given aim replaces the bisector, and the tape lengths below are worked out from the same
    // angle: rim angles of 20 and 80 degrees would give 50. The focus distances don't depend on
    // it, but those from the mouth do.
    double aim = dish.aim ? *dish.aim : rim_view(dish).aim();
    lines.push_back("Aim the feed's axis " + fixed(aim * degrees_per_radian, 1) + " degrees from the parabola's axis, "
                    + (dish.aim ? "as --aim gives" : "at the bisector of the rim angles")
                    + " (its E-plane, the polarisation, in the dish's plane of symmetry).");
    OffsetPlacing p = offset_placing(dish, aim, c.focus_mm);
    lines.push_back("Tapes from the phase centre (at the focus): " + length(p.focus_to_bottom, shown)
                    + " to the middle of the rim's bottom edge, " + length(p.focus_to_top, shown)
                    + " to the middle of its top edge (from the mouth's centre: " + length(p.mouth_to_bottom, shown) + " and "
                    + length(p.mouth_to_top, shown) + ").");
    // Gives the builder a point on the dish to sight at, which checks the aim without measuring an
    // angle.
    lines.push_back("The feed's axis crosses the rim's chord, bottom edge to top edge (" + length(p.chord, shown) + "), "
                    + length(p.axis_on_chord, shown) + " from the bottom edge.");
    return lines;
}

void write_dish(std::ostream& os, const FeedDish& dish, double freq, bool clearance_from_rim, UnitSystem shown)
{
    // A whole number of MHz is shown without decimals, any other with three: 1296 stays "1296",
    // and 1296.5 becomes "1296.500".
    std::string f = fixed(freq, freq == std::round(freq) ? 0 : 3);
    if (!dish.offset) {
        os << "\nFEEDS FOR A CENTRE-FED DISH OF " << length(dish.diameter, shown) << " DIAMETER, f/D " << fixed(dish.f_over_D, 3)
           << ", AT " << f << " MHz\n\n";
        // A centre-fed rim is seen from minus to plus the edge angle, so the upper limit is the
        // edge angle itself.
        os << "Focal length = " << length(focal_length(dish), shown) << ", edge angle = "
           << fixed(rim_view(dish).upper * degrees_per_radian, 1) << " degrees from the axis\n";
        return;
    }
    RimView rim = rim_view(dish);
    os << "\nFEEDS FOR AN OFFSET DISH OF " << length(dish.width, shown) << " PROJECTED WIDTH, FOCAL LENGTH "
       << length(dish.focal, shown) << ", AT " << f << " MHz\n\n";
    os << "Clearance from the parabola's axis to the rim = " << length(dish.clearance, shown) << "\n"
       << "Rim angles from the focus = " << fixed(rim.lower * degrees_per_radian, 1) << " to "
       << fixed(rim.upper * degrees_per_radian, 1) << " degrees from the axis\n"
       << "Aim at their bisector = " << fixed(rim.aim() * degrees_per_radian, 1) << " degrees, half-angle "
       << fixed(rim.half_angle() * degrees_per_radian, 1) << " degrees (a centre-fed dish of f/D "
       << fixed(sizing_f_over_D(dish), 3) << " subtends the same)\n";
    if (dish.aim)
        os << "Feed aimed at " << fixed(*dish.aim * degrees_per_radian, 1) << " degrees from the axis, as --aim gives\n";
    // The caller says whether the clearance was worked out in a way that calls for this note; one
    // of 0.05 mm or less counts as none and needs no warning.
    if (clearance_from_rim && dish.clearance > 0.05)
        os << "Note: the menu's O and T take the clearance as 0, so a focal length from O assumed none; "
              "measure it again if it came from there.\n";
}

// Goes through the candidates several times so that the table stays unbroken: first the rows, then
// the notes, the wide fronts and the models, and last the refusals under their own heading.
void write_candidates(std::ostream& os, const std::vector<Candidate>& all, const FeedDish& dish, UnitSystem shown)
{
    // setw holds for the next item only, so each cell sets its own, while left and right stay in
    // force until changed. The widths here must match those of the rows below, the X-pol column
    // included, or the headings drift off their figures.
    os << "\n" << std::left << std::setw(17) << "Feed" << std::setw(46) << "Main dimensions" << std::right
       << std::setw(10) << "-10 dB E/H" << std::setw(8) << "Spill" << std::setw(8) << "Illum";
    if (dish.offset)
        os << std::setw(8) << "X-pol";
    os << std::setw(8) << "Block" << std::setw(9) << "Aperture" << std::setw(9) << "Gain" << "\n";
    bool refused = false;
    for (const Candidate& c : all) {
        if (!c.cannot.empty()) {
            refused = true;
            continue;
        }
        // Joined into one string first, because setw would otherwise pad only the E-plane figure
        // and not the pair.
        std::string beams = beam(c.bw10_E) + "/" + beam(c.bw10_H);
        os << std::left << std::setw(17) << kind_name(c.kind) << std::setw(46) << main_dimensions(c, shown) << std::right
           << std::setw(10) << beams << std::setw(8) << percent(c.lit.spillover) << std::setw(8)
           << percent(c.lit.illumination);
        if (dish.offset)
            os << std::setw(8) << percent(c.lit.cross_polar);
        // Aperture and gain both use net(), which counts the blockage, so they can be lower than
        // spillover and illumination alone suggest. The gain is taken over aperture_diameter, for
        // an offset dish its projected circle.
        os << std::setw(8) << percent(c.blockage) << std::setw(9) << percent(c.net()) << std::setw(9)
           << fixed(dish_gain_dBi(c.net(), aperture_diameter(dish), c.wavelength), 1) << "\n";
    }
    os << "(beamwidths in degrees; gain in dBi; Block: the gain that the feed's shadow leaves, counted in "
          "Aperture)\n";
    for (const Candidate& c : all)
        if (c.cannot.empty() && !c.note.empty())
            os << "Note: " << c.note << ".\n";
    // `blockage` is the share of the gain that remains, so the loss is its complement: 0.94 is
    // reported as 6.0 % taken.
    for (const Candidate& c : all)
        if (wide_front(c, dish))
            os << "Note: the " << kind_name(c.kind) << "'s front is " << fixed(100 * c.across / dish.diameter, 1)
               << " % of the dish's diameter across, more than " << fixed(100 * largest_blockage, 0)
               << " %: its shadow takes " << fixed(100 * (1 - c.blockage), 1) << " % of the gain.\n";
    write_models(os, all);
    if (!refused)
        return;
    // Reached only if the rows above skipped a candidate, so the heading never stands over an
    // empty list.
    os << "\nCannot serve this dish:\n";
    for (const Candidate& c : all)
        if (!c.cannot.empty())
            os << "  " << kind_name(c.kind) << ": " << c.cannot << "\n";
}

// Takes a candidate that serves the dish: a choke or scalar feed's design is read here without a
// test. The order follows the work, from what to build to where to put it and how to feed it.
void write_chosen(std::ostream& os, const Candidate& c, const FeedDish& dish, double freq, UnitSystem shown)
{
    os << "\nCHOSEN: " << kind_name(c.kind);
    if (c.kind == FeedKind::choke)
        os << ", design " << c.choke->design.name;
    if (c.kind == FeedKind::scalar)
        os << ", design " << c.scalar->design.name;
    os << ", aperture efficiency " << percent(c.net()) << " (" << model_words(c.model, c.kind) << ")\n\n";
    write_dimensions(os, c, freq, shown);
    // Set when the horn is one from a full-wave table; naming it tells the builder which entry the
    // dimensions come from.
    if (c.horn_node)
        os << "  (the horn of the full-wave table " << c.horn_node->name
           << ", built for this wavelength and guide)\n";
    // A positive focus_mm means a phase centre behind the mouth, inside the feed, so the mouth has
    // to go nearer the dish than the focus by that much; position() words the same sign from the
    // dish's side.
    os << "\nPhase centre " << length(std::fabs(c.focus_mm), shown) << (c.focus_mm >= 0 ? " behind" : " in front of")
       << " the mouth: put it at the focus, " << position(c.focus_mm, c.wavelength, shown) << ".\n";
    for (const std::string& line : placing_lines(c, dish, shown))
        os << line << "\n";
    // Shows how the feed holds up off its design frequency; for 1296 MHz the two are printed as
    // 1270 and 1322.
    os << "Aperture efficiency at " << fixed(0.98 * freq, 0) << " MHz (-2 %) = " << percent(c.low) << ", at "
       << fixed(1.02 * freq, 0) << " MHz (+2 %) = " << percent(c.high) << "\n";
    write_feed_launcher(os, c, freq, shown);
}

// Where a ring feed's tube ends when a real launcher feeds it, in mm behind the mouth. Empty for
// the other kinds and for a design with no launch point, and callers then fall back or leave the
// line out.
std::optional<double> launched_closed_end(const Candidate& c, double freq)
{
    const bool choke = c.kind == FeedKind::choke, scalar = c.kind == FeedKind::scalar;
    if (!choke && !scalar)
        return std::nullopt;
    const double D = choke ? c.choke->design.D : c.scalar->design.D;
    const std::optional<double>& launch = choke ? c.choke->design.launch : c.scalar->design.launch;
    if (!launch)
        return std::nullopt;
    const double l = c.wavelength;
    // The design's D and launch are in wavelengths and are turned into mm here, while the
    // frequency goes on in MHz.
    return launched_tube_end(D * l, *launch * l, freq);
}

namespace {

// A ring feed's mouth is matched less well than its launcher: what the
// builder measures at the connector is the two reflections together.
void write_mouth_reflection(std::ostream& os, const Candidate& c, const Launcher& l)
{
    // Stays empty when no reflection is known for the design, or when a horn isn't from a table,
    // and then nothing is printed.
    std::optional<double> mouth;
    std::string what = "The feed's mouth and rings reflect ";
    if (c.kind == FeedKind::choke) {
        mouth = ring_feed_reflection("choke", c.choke->design.name);
    } else if (c.kind == FeedKind::scalar) {
        mouth = ring_feed_reflection("scalar", c.scalar->design.name);
    } else if (c.horn_node) {
        mouth = c.horn_node->s11_dB;
        what = c.kind == FeedKind::open_guide ? "The guide's open end reflects " : "The horn reflects ";
    }
    if (!mouth)
        return;
    ReturnLossRange at = connector_return_loss(l.return_loss, *mouth);
    // Two reflections of nearly the same size can almost cancel, which would give a huge best
    // figure; from 40 dB up it is printed as "over 40".
    os << "  " << what << fixed(*mouth, 1)
       << " dB back down its guide (full wave): with the launcher's, the feed returns " << fixed(at.worst, 1)
       << " to " << (at.best >= 40 ? std::string("over 40") : fixed(at.best, 1))
       << " dB at the connector, as the two reflections meet in phase or against each other.\n";
}

}  // namespace

void write_feed_launcher(std::ostream& os, const Candidate& c, double freq, UnitSystem shown)
{
    const LauncherGuide guide = candidate_guide(c);
    Launcher l;
    // A guide that no launcher table covers doesn't fail the report: the reason is printed, and
    // the lines that need a launcher are left out.
    if (Status none = design_launcher(shipped_launcher_tables(), guide, freq, LauncherConnector{}, l)) {
        os << "\nLauncher: none from the tables for this guide (" << none->reason << ").\n";
        return;
    }
    // Has to be set before launcher_lines, so that its lengths come out in the report's units.
    l.shown = shown;
    os << "\nLauncher (" << l.connector << "; quelmir launcher draws its drilling template):\n";
    for (const std::string& s : launcher_lines(l, guide, freq))
        os << "  " << s << "\n";
    // The probe sits from_short in front of the tube's closed end: with the tube closed 180 mm
    // behind the mouth and the probe 45 mm from the short, it is 135 mm behind the mouth.
    if (auto closed = launched_closed_end(c, freq))
        os << "  For this feed the probe " << length(*closed - l.from_short, shown)
           << " behind the mouth, where the table's TE11 is launched, and the tube closed " << length(*closed, shown)
           << " behind the mouth: the launcher's short in place of the model's tube end.\n";
    // Comes last because it combines the mouth's reflection with the return loss of the launcher
    // designed above.
    write_mouth_reflection(os, c, l);
}
