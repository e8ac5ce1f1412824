/*
 * Turns a feed's pattern and an offset dish into one OffsetReport and prints it. analyse_offset
 * takes the rim angles first, because the default aim and the centre-fed comparison are derived
 * from them. It checks nothing, so finite has to pass the report before write_offset_report
 * formats it. Lengths stay in mm and angles in radians until the printing converts them.
 */
#include "pattern/offset_report.h"

#include "antenna/constants.h"
#include "console/console.h"
#include "console/units.h"

#include <cmath>
#include <initializer_list>

namespace {

double degrees(double radians) { return radians * crad; }

// As the centre-fed report shows it: a figure within a ten-thousandth of 0
// is 0, not "-0" or "3e-13".
double unsigned_zero(double x) { return std::fabs(x) < 1e-4 ? 0.0 : x; }

// The menu's O finds its focal length for the vertex at the rim's bottom
// edge; a clearance under a hundredth of a millimetre is that.
bool has_clearance(const OffsetReflector& dish) { return std::fabs(dish.clearance) >= 0.01; }

}  // namespace

OffsetReport analyse_offset(const FeedAnalysis& feed, const OffsetReflector& dish, std::optional<double> aim)
{
    OffsetReport r;
    r.dish = dish;
    r.rim = rim_angles(dish);
    r.aim_given = aim.has_value();
    // The optional is tested, not its value, because an aim of 0 is a real direction, along the
    // axis.
    r.aim = aim ? *aim : r.rim.bisector();
    r.result = offset_illumination(feed.pattern, feed.focus_mm, dish, r.aim);
    // A half-angle of 90 degrees gives an f/D of 1 / (4 tan 45) = 0.25, and the same feed is then
    // evaluated on that centre-fed dish.
    r.shortcut_f_over_D = equivalent_f_over_D(r.rim);
    r.shortcut = DishEfficiency(feed.pattern, feed.focus_mm).at(r.shortcut_f_over_D);
    return r;
}

bool finite(const OffsetReport& r)
{
    const OffsetIllumination& o = r.result;
    // The rim's large axis is not stored in the report, so it is computed from the dish here, as
    // the printing does. One NaN or infinity is enough to fail the report.
    for (double v : {r.rim.lower, r.rim.upper, r.aim, rim_height(r.dish), o.spillover, o.cross_polar, o.illumination,
                     o.aperture, o.gain_dBi, r.shortcut_f_over_D, r.shortcut.aperture})
        if (!std::isfinite(v))
            return false;
    return true;
}

void write_offset_report(const OffsetReport& r, const FeedAnalysis& feed, bool clearance_derived, UnitSystem shown)
{
    Console& con = console();
    std::ostream& os = con.out;
    const OffsetIllumination& o = r.result;
    double wavelength = feed.pattern.wavelength;
    con.digits(4);
    os << "\nOFFSET DISH\n\n"
       << "Focal length of the parent paraboloid = " << shown_length(r.dish.focal, shown) << "\n"
       << "Projected aperture (the rim's small axis) = " << shown_length(r.dish.width, shown) << "\n"
       << "Rim's large axis = " << shown_length(rim_height(r.dish), shown) << "\n"
       << "Clearance from the axis to the rim = " << shown_length(unsigned_zero(r.dish.clearance), shown) << "\n";
    // Both tests are needed: rounding in clearance_from_height can leave a value just below 0 for
    // a rim that touches the axis, and that must not be reported as reaching across it.
    if (r.dish.clearance < 0 && has_clearance(r.dish))
        os << "(Below 0: the rim reaches across the axis.)\n";
    if (clearance_derived && has_clearance(r.dish))
        os << "(The menu's offset dish, O, puts the vertex at the rim's bottom edge:\n"
              "a focal length it found for this dish assumed no clearance.)\n";
    con.digits(3);
    // The cross-polar figure is held as an efficiency and shown as a loss: 0.98 gives 2 % and
    // about 0.088 dB. At exactly 1 the dB term comes out as -0, which unsigned_zero turns into 0.
    os << "Feed's phase centre at the focus: " << unsigned_zero(feed.focus_mm / wavelength)
       << " wavelengths inside horn mouth = " << shown_length(unsigned_zero(feed.focus_mm), shown) << "\n"
       << "Rim angles from the focus: " << unsigned_zero(degrees(r.rim.lower)) << " to " << degrees(r.rim.upper)
       << " degrees from the axis\n"
       << "Subtended half-angle = " << degrees(r.rim.half_angle()) << " degrees about the bisector at "
       << degrees(r.rim.bisector()) << " degrees\n"
       << "Feed aimed at " << unsigned_zero(degrees(r.aim)) << " degrees from the axis"
       << (r.aim_given ? "" : " (the bisector)") << "\n"
       << "Feed's E-plane in the dish's plane of symmetry\n"
       << "Spillover efficiency = " << 100 * o.spillover << " %\n"
       << "Illumination efficiency = " << 100 * o.illumination << " %\n"
       << "Cross-polar loss = " << unsigned_zero(100 * (1 - o.cross_polar)) << " % of the aperture's power ("
       << unsigned_zero(-10 * std::log10(o.cross_polar)) << " dB)\n"
       << "Aperture efficiency (their product) = " << 100 * o.aperture << " %\n"
       << "Gain of the dish's projected aperture = " << o.gain_dBi << " dBi\n"
       << "A centre-fed dish of the same half-angle (f/D = " << r.shortcut_f_over_D << ") would give "
       << 100 * r.shortcut.aperture << " %\n";
}
