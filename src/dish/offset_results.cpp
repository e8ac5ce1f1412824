// Results of both offset-dish options: the full parabola, the view from
// the focus, the feed illumination and the gain.
#include "dish/offset_dish.h"

#include "antenna/aperture_gain.h"
#include "console/console.h"
#include "console/units.h"

#include <cmath>
#include <ostream>

// Works from right triangles between the focus and the edges, giving each edge an angle from the
// parabola's axis and a distance. It reads the solved geometry and the measured sizes but changes
// no member, so has_results can try it out before display_results stores anything.
FocusView OffsetDish::focus_view() const
{
    const double f = focal_length;
    // The focus lies f along the axis, so f - xbot is the leg along the axis and ybot the leg
    // across it. A bottom edge right at the vertex gives an angle of 0 and a distance of f.
    double bottom_angle = std::atan2(ybot, f - xbot);
    double bottom_string = (f - xbot) / std::cos(bottom_angle);
    // atan2 carries the angle past 90 degrees when f - xtop turns negative. The sine stays
    // positive there for a positive ytop, so the distance does too.
    double top_angle = std::atan2(ytop, f - xtop);
    double top_string = ytop / std::sin(top_angle);
    // The feed aims midway between the two edges; R_aim is the polar form
    // of the parabola, 2f / (1 + cos), in that direction.
    double aim_angle = bottom_angle + (top_angle - bottom_angle) * 0.5;
    FocusView v{};
    v.bottom_string = bottom_string;
    v.top_string = top_string;
    // An aiming angle of 0 gives f, and one of 90 degrees gives 2f.
    v.R_aim = 2 * f / (std::cos(aim_angle) + 1);
    v.large_feedangle = top_angle - bottom_angle;
    // Half the small axis is seen from the aiming distance less the dish's depth. A 600 mm axis
    // with R_aim 600 and a depth of 50 gives 2 * atan(300 / 550), about 57 degrees.
    v.small_feedangle = 2 * std::atan2(small_diameter / 2, v.R_aim - odepth);
    return v;
}

// Uses aim as the focal length of a centre-fed dish as wide as the small axis. For a small_angle
// of 120 degrees the cosine of the half angle is 0.5, so R_edge is 4/3 of aim, the spreading loss
// 2.5 dB and the taper left to the feed 7.5 dB.
FeedTaper OffsetDish::feed_taper(double aim, double small_angle) const
{
    FeedTaper t{};
    t.equiv_f_over_D = aim / small_diameter;
    t.R_edge = 2 * aim / (std::cos(small_angle / 2) + 1);
    t.Space_attn = 20 * std::log10(t.R_edge / aim);
    // 10 dB at the small-axis edges, of which the spreading loss is part.
    t.Desired_taper = 10 - t.Space_attn;
    return t;
}

// Runs the same calculations as the result steps, so that three_points can set bad to 4 before any
// result is printed. The geometry and f_over_D must be stored first. Each stage is fed with values
// the stage before has found finite.
bool OffsetDish::has_results() const
{
    auto real = [](double v) { return std::isfinite(v); };
    if (!real(focal_length) || !real(tilt_angle) || !real(xbot)
        || !real(ybot) || !real(xtop) || !real(ytop) || !real(f_over_D))
        return false;
    FocusView v = focus_view();
    if (!real(v.bottom_string) || !real(v.top_string) || !real(v.R_aim)
        || !real(v.large_feedangle) || !real(v.small_feedangle))
        return false;
    FeedTaper t = feed_taper(v.R_aim, v.small_feedangle);
    if (!real(t.equiv_f_over_D) || !real(t.R_edge) || !real(t.Space_attn))
        return false;
    // A taper of 0 dB or less passes, because offset_illumination then prints a message instead of
    // a beamwidth and takes no square root.
    return !(t.Desired_taper > 0) || real(std::sqrt(3 / t.Desired_taper) * v.small_feedangle);
}

// Must run before offset_illumination, which reads the R_aim and the two feed angles stored here.
// With R_aim still at 0, feed_taper would divide zero by zero.
void OffsetDish::display_results()
{
    Console& con = console();
    con.digits(4);
    con.out << "\nFocal length = " << shown_length(focal_length) << "\n";
    con.flush();
    con.digits(5);
    con.out << "\nThis offset reflector is a section of a full parabola with a diameter \nof "
            << shown_length((ytop + ybot) * 2);
    // ybot is in millimetres whatever the units.
    if (ybot < 1.0) {
        // A search in three_points that converges leaves ybot within 0.01 of zero and so ends up
        // here, as does a negative ybot.
        con.digits(2);
        con.out << "whose vertex is at the bottom edge of the offset reflector.\n"
                << "The full parabola has an f/D = " << f_over_D << ", which determines "
                << "criticality of focal \nlength.";
    } else {
        con.digits(4);
        con.out << "whose vertex is " << shown_length(xbot) << "behind and "
                << shown_length(ybot) << "below"
                << "\nthe bottom edge of the offset reflector."
                << "  The full parabola has \nan f/D = ";
        con.digits(2);
        con.out << f_over_D << ", which determines " << "criticality of focal length.";
    }
    FocusView v = focus_view();
    R_aim = v.R_aim;
    large_feedangle = v.large_feedangle;
    small_feedangle = v.small_feedangle;
    con.digits(5);
    con.out << "\n\nThe focal point of the dish is " << shown_length(v.bottom_string)
            << "from the bottom edge of the \nreflector and " << shown_length(v.top_string) << "from the top edge of the reflector.\n";
    con.digits(3);
    con.out << " \nFor operation with the main beam on the horizon with the feed at the bottom, "
            << "\nthe dish must be tilted forward" << " so that the large axis is "
            << tilt_angle * crad << " degrees" << " \nabove horizontal.";
}

// Leaves equiv_f_over_D behind for the closing line of offset_calc_gain.
void OffsetDish::offset_illumination()
{
    Console& con = console();
    large_feedang_deg = large_feedangle * crad;
    small_feedang_deg = small_feedangle * crad;
    con.digits(3);
    con.out << "\n\nIllumination angle for feed = " << large_feedang_deg
            << " degrees on the large axis and " << small_feedang_deg
            << " degrees \non the small axis.  ";
    FeedTaper t = feed_taper(R_aim, small_feedangle);
    equiv_f_over_D = t.equiv_f_over_D;
    R_edge = t.R_edge;
    // For a taper of 7.5 dB over 120 degrees the factor is sqrt(3 / 7.5) = 0.63, which asks for a
    // beamwidth of about 76 degrees.
    if (t.Desired_taper > 0) {
        // Beamwidth scales with the square root of the taper in dB.
        BW3 = std::sqrt(3 / t.Desired_taper) * small_feedangle;
        con.out << "A feedhorn with a 3 dB beamwidth of " << BW3 * crad << " degrees is \nneeded,";
    } else {
        con.out << "No feedhorn beamwidth fits: the space attenuation alone tapers the \n"
                << "small-axis edges by " << t.Space_attn << " dB, 10 dB or more.  The feed is \n";
    }
    con.digits(2);
    con.out << "equivalent to the feed for a conventional dish with f/D = " << equiv_f_over_D;
}

// Comes last, since its closing line quotes the f/D found by offset_illumination. The members
// efficiency and dish_gain are left at the 60% case.
void OffsetDish::offset_calc_gain()
{
    Console& con = console();
    // The aperture is taken as the circle of the small axis.
    efficiency = 0.5;
    double radius = small_diameter * 0.5;
    aperture = pi * radius * radius;
    double gain_50 = aperture_gain(efficiency, aperture, wavelength);
    efficiency = 0.6;
    dish_gain = aperture_gain(efficiency, aperture, wavelength);
    // A frequency so low that the square of the wavelength overflows.
    if (std::isfinite(gain_50) && std::isfinite(dish_gain)) {
        con.digits(3);
        con.out << "\n\nGain at 50% efficiency = " << gain_50 << " dBi ";
        con.out << "\nIf you do really well, you might get 60% efficiency for a gain = " << dish_gain
                << " dBi ";
    } else {
        // Replaces an infinite or undefined figure, so that later readers of dish_gain get a
        // finite number.
        dish_gain = 0;
        con.out << "\n\nNo gain can be given for this aperture at this wavelength.";
    }
    con.digits(2);
    con.out << "\n\nTo design a feedhorn, use f/D = " << equiv_f_over_D << " in Menu option F";
}
