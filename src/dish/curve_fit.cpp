// Option T: the offset dish fitted by trial through more measured points
// of the large-axis cross-section. The search runs over focal length (0.1
// mm steps from 0.4 to 1 large axis) and vertex height (1 mm steps), and
// writes one console line per focal length.
#include "dish/offset_dish.h"

#include "console/console.h"
#include "console/units.h"

#include <cmath>
#include <cstdint>
#include <ostream>
#include <string>

namespace {

// Bottom edge, deepest point, up to 20 more points and the top edge.
constexpr int max_pts = 23;
constexpr std::int16_t max_additional = max_pts - 3;
// The fit writes six lines per millimetre of large axis: 100 m is 600000
// lines and about a second; far beyond it the fit would run for hours, and
// no such dish is measured with a ruler.
constexpr double max_fit_axis = 100000.0;  // mm

std::int16_t ask_point_count(Console& con)
{
    for (;;) {
        std::int16_t n = con.ask_int16("\nNumber of additional points for curve fitting: ");
        if (n >= 0 && n <= max_additional)
            return n;
        con.discard_line();
        con.out << " ERROR - the number of additional points must be from 0 to 20 \n";
    }
}

}  // namespace

void OffsetDish::curve_fit()
{
    Console& con = console();
    bad = 0;
    // Each trial is compared with this and it is never updated, so every
    // trial with any error at all counts as going the wrong way: a focal
    // length gets at most six trials, vertex heights 0 to 5 mm.
    std::int16_t last_error = 0;
    std::int16_t wrong_way = 0;
    double min_error = 1000000.0;  // mm^2
    double min_f = 0;
    double min_tilt_angle = 0;
    double min_y_offset = 0;
    bool found = false;

    std::int16_t off_num = ask_point_count(con);
    off_num += 2;
    // Dish frame: depth below the large axis, distance from the bottom edge.
    double xin[max_pts] = {};
    double yin[max_pts] = {};
    double xoff[max_pts] = {};
    double yoff[max_pts] = {};
    xin[1] = odepth;
    yin[1] = odepth_position;
    xin[off_num] = 0;
    yin[off_num] = large_diameter;
    for (std::int16_t i = 2; i < off_num; ++i) {
        xin[i] = ask_length("\nDepth of dish at next point in");
        yin[i] = ask_axis_position("\nDistance of next point from bottom edge along large axis  in");
    }

    const double L = large_diameter;
    if (L > max_fit_axis) {
        con.out << "\n\nThe trial fit steps the focal length by 0.1 mm and takes a large axis"
                << " \nof at most 100 metres: no results.";
        bad = 4;
        return;
    }
    focal_length = L * 0.4;
    while (focal_length <= L) {
        const double f = focal_length;
        tilt_angle = 1.0;
        wrong_way = 0;
        double y_offset = 0;
        double error = 0;
        bool tried = false;
        while (y_offset <= L && tilt_angle > 0.1 && wrong_way <= 5) {
            // The trial vertex lies on the parabola through the bottom edge.
            double x_offset = y_offset * y_offset / (4 * f);
            // The top edge estimated as the point of Y^2 = 4 f X at a
            // distance L from the vertex, shifted by x_offset.
            xoff[off_num] = std::sqrt(4 * f * f + L * L) - 2 * f + x_offset;
            yoff[off_num] = std::sqrt(4 * f * (xoff[off_num] - x_offset)) + y_offset;
            // For a large axis of a few millimetres the estimated top edge
            // can lie beyond the large axis: no tilt, and no higher vertex
            // does better, so the trials of this focal length end.
            double top_ratio = xoff[off_num] / L;
            if (!(top_ratio <= 1.0))
                break;
            double tilt = std::acos(top_ratio);
            // Not top_ratio itself: the points turn by the cosine of the
            // tilt as rounded, exactly as Rotate_point would turn them.
            const double cos_tilt = std::cos(tilt);
            const double sin_tilt = std::sin(tilt);
            double trial_error = 0;
            for (std::int16_t i = 0; i < off_num; ++i) {
                rotate_by(xin[i] - x_offset, yin[i] - y_offset, cos_tilt, sin_tilt,
                          xoff[i], yoff[i]);
                double xcalc = (yoff[i] - y_offset) * (yoff[i] - y_offset) / (4 * f) + x_offset;
                trial_error = trial_error + (xcalc - xoff[i]) * (xcalc - xoff[i]);
            }
            if (!std::isfinite(trial_error))
                break;
            tilt_angle = tilt;
            error = trial_error;
            tried = true;
            if (last_error < error)
                ++wrong_way;
            else
                wrong_way = 0;
            if (error < min_error) {
                min_error = error;
                min_f = f;
                min_y_offset = y_offset;
                min_tilt_angle = tilt_angle;
                found = true;
            }
            y_offset += 1.0;
        }
        if (!tried) {
            con.out << "\n\nThese points are beyond the range of the trial fit (no trial has a"
                    << " \nfinite error): no results.";
            bad = 4;
            return;
        }
        con.out << " Curve fitting, error = " << error << ",  minimum error = " << min_error << "\n";
        focal_length += 0.1;
    }
    if (!found) {
        con.out << "\nNo trial parabola comes near these points (every trial has an error of"
                << " \n1000000 square mm or more): no results.";
        bad = 4;
        return;
    }

    focal_length = min_f;
    tilt_angle = min_tilt_angle;
    ybot = min_y_offset;
    xbot = min_y_offset * min_y_offset / (4 * focal_length);
    Rotate_point(xin[off_num], yin[off_num], tilt_angle, xtop, ytop);
    f_over_D = focal_length / ((ytop + ybot) * 2);
    // The bottom edge is in the sum but not in the count of points.
    con.out << "Average surface error for " << off_num - 1 << " points on surface = "
            << user_length(std::sqrt(min_error / (off_num - 1))) << units;
    if (!has_results()) {
        con.out << "\n\nThe best trial gives no parabola with a real focal length:"
                << " \nno results.";
        bad = 4;
    }
}

void o_curfit()
{
    offset_option("\n\nTRIAL CURVE_FITTING FOR OFFSET PARABOLIC DISH ANTENNA \n\n", &OffsetDish::curve_fit);
}
