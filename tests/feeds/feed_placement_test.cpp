// The placing distances against the dish's geometry worked another way:
// a point of the paraboloid lies f + z from the focus, the bisector of an
// angle cuts the opposite side in the ratio of the sides beside it, and
// an aim off the bisector by the law of sines in the triangle of the
// focus and the rim's two edges.
#include "feeds/feed_placement.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

constexpr double pi_ = 3.14159265358979;

TEST(FeedPlacement, TheTapesToTheRimsEdgesAndTheAxisOnTheChordOfAnOffsetDish)
{
    const struct {
        double focal, width, height;
    } dishes[] = {{480, 730, 800}, {360, 540, 600}, {300, 450, 450.0001}, {700, 900, 1200}};
    for (const auto& d : dishes) {
        FeedDish dish;
        dish.offset = true;
        dish.focal = d.focal;
        dish.width = d.width;
        dish.clearance = feed_clearance(d.focal, d.width, d.height);
        double f = d.focal, lo = dish.clearance, hi = dish.clearance + d.width;
        double to_bottom = f + lo * lo / (4 * f), to_top = f + hi * hi / (4 * f);
        RimView rim = rim_view(dish);
        OffsetPlacing p = offset_placing(dish, rim.aim(), 0);
        EXPECT_NEAR(p.focus_to_bottom, to_bottom, 1e-6) << d.focal;
        EXPECT_NEAR(p.focus_to_top, to_top, 1e-6) << d.focal;
        EXPECT_NEAR(p.chord, d.height, 1e-3) << d.focal;
        EXPECT_NEAR(p.axis_on_chord, d.height * to_bottom / (to_bottom + to_top), 1e-3) << d.focal;
        // The mouth 10 mm along the axis towards the dish: the law of
        // cosines with the half-angle between the axis and each edge.
        OffsetPlacing m = offset_placing(dish, rim.aim(), 10);
        double half = rim.half_angle();
        EXPECT_NEAR(m.mouth_to_bottom, std::sqrt(to_bottom * to_bottom + 100 - 20 * to_bottom * std::cos(half)), 1e-6);
        EXPECT_NEAR(m.mouth_to_top, std::sqrt(to_top * to_top + 100 - 20 * to_top * std::cos(half)), 1e-6);
        // Aimed 10 degrees nearer the top edge.
        double aim = rim.aim() + 10 * pi_ / 180;
        double at_focus = aim - rim.lower;  // between the bottom edge's ray and the axis
        double chord = p.chord;
        double at_bottom = std::acos((to_bottom * to_bottom + chord * chord - to_top * to_top) / (2 * to_bottom * chord));
        double along = to_bottom * std::sin(at_focus) / std::sin(pi_ - at_focus - at_bottom);
        EXPECT_NEAR(offset_placing(dish, aim, 0).axis_on_chord, along, 1e-3) << d.focal;
    }
}

TEST(FeedPlacement, TheMouthAgainstTheRimsPlaneOfACentreFedDish)
{
    FeedDish dish;
    dish.diameter = 1000;
    // At f/D 0.25 the focus lies in the rim's plane.
    dish.f_over_D = 0.25;
    EXPECT_NEAR(mouth_beyond_rim_plane(dish, 3), -3, 1e-9);
    // At f/D 0.5 the dish is 125 mm deep and the focus 500 mm from the vertex.
    dish.f_over_D = 0.5;
    EXPECT_NEAR(mouth_beyond_rim_plane(dish, -2), 377, 1e-9);
}

}  // namespace
