#include "pattern/offset_reflector.h"

#include <cmath>

std::optional<double> clearance_from_height(double focal, double width, double height)
{
    if (!(height >= width))
        return std::nullopt;
    // Factored so that a rim near the largest double does not overflow.
    double rise = std::sqrt(height - width) * std::sqrt(height + width);
    return 2 * focal * rise / width - width / 2;
}

double rim_height(const OffsetReflector& d)
{
    double rise = d.width * (2 * d.clearance + d.width) / (4 * d.focal);
    return std::hypot(d.width, rise);
}

double centre_height(const OffsetReflector& d) { return d.clearance + d.width / 2; }

namespace {

// A point r from the axis is seen at psi from the focus, r = 2 f tan(psi / 2).
double angle_at(double r, double focal) { return 2 * std::atan(r / (2 * focal)); }

}  // namespace

RimAngles rim_angles(const OffsetReflector& d)
{
    return RimAngles{angle_at(d.clearance, d.focal), angle_at(d.clearance + d.width, d.focal)};
}

double centre_angle(const OffsetReflector& d) { return angle_at(centre_height(d), d.focal); }

double equivalent_f_over_D(const RimAngles& rim) { return 1 / (4 * std::tan(rim.half_angle() / 2)); }

bool rim_wraps_round_the_focus(const OffsetReflector& dish)
{
    RimAngles rim = rim_angles(dish);
    return !(rim.upper <= largest_rim_angle && rim.lower >= -largest_rim_angle);
}
