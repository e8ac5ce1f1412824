#include "feeds/feed_placement.h"

#include <cmath>

namespace {

struct Vec {
    double x = 0, z = 0;
};

Vec operator-(Vec a, Vec b) { return {a.x - b.x, a.z - b.z}; }
double length(Vec v) { return std::hypot(v.x, v.z); }
double cross(Vec a, Vec b) { return a.x * b.z - a.z * b.x; }

}  // namespace

OffsetPlacing offset_placing(const FeedDish& dish, double aim, double focus_mm)
{
    // The plane of symmetry: x from the parabola's axis towards the dish,
    // z along the axis from the vertex, the surface z = x^2 / 4f.
    double f = dish.focal;
    auto on_dish = [f](double x) { return Vec{x, x * x / (4 * f)}; };
    Vec focus{0, f};
    Vec bottom = on_dish(dish.clearance), top = on_dish(dish.clearance + dish.width);
    Vec axis{std::sin(aim), -std::cos(aim)};
    Vec mouth{focus.x + focus_mm * axis.x, focus.z + focus_mm * axis.z};
    OffsetPlacing p;
    p.focus_to_bottom = length(bottom - focus);
    p.focus_to_top = length(top - focus);
    p.mouth_to_bottom = length(bottom - mouth);
    p.mouth_to_top = length(top - mouth);
    Vec chord = top - bottom;
    p.chord = length(chord);
    // focus + t axis = bottom + s chord.
    double s = cross(bottom - focus, axis) / cross(axis, chord);
    p.axis_on_chord = s * p.chord;
    return p;
}

double mouth_beyond_rim_plane(const FeedDish& dish, double focus_mm)
{
    double f = dish.f_over_D * dish.diameter;
    double depth = dish.diameter * dish.diameter / (16 * f);
    return f - focus_mm - depth;
}
