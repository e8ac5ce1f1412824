#include "drawing/arc.h"

#include <algorithm>
#include <cmath>

Point direction(double angle) { return Point(std::cos(angle * degree), std::sin(angle * degree)); }

Point on_circle(const Point& centre, double radius, double angle)
{
    const Point d = direction(angle);
    return centre + Point(radius * d.xc, radius * d.yc);
}

Point on_arc(const PathPiece& arc, double angle) { return on_circle(arc.centre, arc.radius, angle); }

double swept_end(const PathPiece& arc)
{
    double a2 = arc.a2;
    if (arc.counterclockwise)
        while (a2 < arc.a1)
            a2 += 360;
    else
        while (a2 > arc.a1)
            a2 -= 360;
    return a2;
}

std::vector<double> split_arc(double a1, double a2, double radius, const ArcSplit& rule)
{
    double step = rule.max_step;
    const double r = std::abs(radius);
    // A chord of angle t lies r (1 - cos(t/2)) inside its arc.
    if (rule.tolerance > 0 && r > rule.tolerance)
        step = std::min(step, 2 * std::acos(1 - rule.tolerance / r) / degree);
    // The slack keeps a sweep of exactly k steps, give or take rounding,
    // at k pieces.
    const double n = std::ceil(std::abs(a2 - a1) / step - 1e-9);
    if (!(n <= rule.max_pieces))
        return {};
    const int pieces = std::max(1, static_cast<int>(n));
    std::vector<double> angles;
    angles.reserve(static_cast<std::size_t>(pieces) + 1);
    for (int i = 0; i <= pieces; ++i)
        angles.push_back(a1 + (a2 - a1) * i / pieces);
    return angles;
}
