#include "dish/offset_dish.h"

#include "console/console.h"
#include "console/units.h"

#include <cmath>
#include <cstdint>
#include <ostream>
#include <string>

OffsetDish::OffsetDish() = default;

void Rotate_point(double xa, double ya, double angle, double& xr, double& yr)
{
    rotate_by(xa, ya, std::cos(angle), std::sin(angle), xr, yr);
}

void OffsetDish::offset_init2()
{
    Console& con = console();
    bad = 1;
    while (bad >= 1) {
        large_diameter = ask_positive_length("\nPLEASE ENTER:\n\nDiameter of large axis of dish in",
                                             "the large axis must be greater than zero");
        small_diameter = ask_positive_length("\nDiameter of small axis of dish in",
                                             "the small axis must be greater than zero");
        if (large_diameter >= small_diameter) {
            bad = 0;
        } else {
            con.err << " WARNING - Large diameter smaller than small diameter\n\n";
            // 1 to 3 ask again; 0 or less, or more than 3, keep the axes.
            bad = con.ask_int16(" Enter 0 to continue, 1 to try again: ");
            if (bad > 3)
                break;
        }
    }
    odepth = ask_positive_length("\nDepth of dish at deepest point in",
                                 "the depth must be greater than zero");
    odepth_position = ask_axis_position("\nDistance of deepest point from bottom edge along large axis  in");
}

double OffsetDish::ask_axis_position(const std::string& text)
{
    Console& con = console();
    for (;;) {
        double v = ask_length(text);
        // A point off the dish is no measurement of it (the deepest point
        // at 700 mm on a 600 mm dish solved to a focal length of -199 mm).
        if (v >= 0 && v <= large_diameter)
            return v;
        con.discard_line();
        con.out << " ERROR - the point must lie on the dish, from 0 to " << shown_length(large_diameter)
                << "along the large axis \n";
    }
}

ThreePointParabola OffsetDish::three_point_parabola(double t) const
{
    double xd, yd;
    Rotate_point(odepth, odepth_position, t, xd, yd);
    double xt = std::cos(t) * large_diameter;
    double yt = std::sin(t) * large_diameter;
    // The bottom edge is the origin, so three equations in f, X0 and Y0.
    double Den = 8 * xd * yt - 8 * xt * yd;
    double D1 = 2 * yd * yd * yt - 2 * yt * yt * yd;
    double D2 = 4 * yt * yt * xd - 4 * yd * yd * xt;
    double f = D1 / Den;
    double yb = -D2 / Den;
    double xb = yb * yb / (4 * f);
    return {f, xb, yb, xt, yt};
}

void OffsetDish::three_points()
{
    Console& con = console();
    bad = 0;
    // The rim is the oblique section of a circular beam, so the small axis
    // over the large one is the sine of the tilt; past 1 there is no tilt.
    if (!(small_diameter <= large_diameter)) {
        con.out << "\n\nNo tilt of the dish fits a small axis longer than the large axis:"
                << " \nno results for these measurements.";
        bad = 4;
        return;
    }
    double est_tilt_angle = std::asin(small_diameter / large_diameter);
    std::int16_t searching = 1;
    std::int16_t tries = 0;
    double tilt_inc = 0.05;
    tilt_angle = 0.9 * est_tilt_angle;
    ThreePointParabola p{};
    // Climb in steps of 0.05 rad until the vertex drops below the bottom
    // edge, then close in by halving the step after every overshoot; the
    // limits are millimetres whatever the units.
    while (searching >= 1) {
        ++tries;
        p = three_point_parabola(tilt_angle);
        focal_length = p.f;
        if (tries > 500) {
            con.err << "\n\n\nCurve fitting for offset reflector failed - send input data to VARQU\n";
            break;
        }
        if (p.yb > 0.01) {
            tilt_angle += tilt_inc;
        } else if (p.yb >= -0.01) {
            searching = 0;
        } else {
            tilt_angle -= tilt_inc;
            tilt_inc /= 2;
        }
    }
    xbot = p.xb;
    ybot = p.yb;
    xtop = p.xt;
    ytop = p.yt;
    // The full parabola reaches as far below the axis as the top edge is above it.
    f_over_D = focal_length / ((ytop + ybot) * 2);
    if (!has_results()) {
        con.out << "\n\nThese measurements give no parabola with a real focal length:"
                << " \nno results.";
        bad = 4;
    }
}

void offset_option(const char* title, void (OffsetDish::*solve)())
{
    console().out << title;
    OffsetDish od;
    od.get_freq();
    od.offset_init2();
    (od.*solve)();
    if (od.bad > 2)
        return;
    od.display_results();
    od.offset_illumination();
    od.offset_calc_gain();
    // Both options put the vertex at the rim's bottom edge.
    console().out << "\n The clearance is taken as 0; for a dish with clearance, quelmir survey measures it. ";
}

void odish()
{
    offset_option("\n\nOFFSET PARABOLIC DISH ANTENNA CALCULATIONS \n\n", &OffsetDish::three_points);
}
