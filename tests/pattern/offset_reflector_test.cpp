// The offset dish's geometry against a TV dish measured with a tape: an 80 cm
// planar rim whose projection is a 73 cm circle, f = 48 cm.
#include "pattern/offset_reflector.h"

#include "antenna/exact_pi.h"

#include <gtest/gtest.h>

namespace {

constexpr double degree = exact_pi / 180;

TEST(OffsetReflector, TvDishFromItsRimHasTheMeasuredAngles)
{
    std::optional<double> clearance = clearance_from_height(480, 730, 800);
    ASSERT_TRUE(clearance);
    OffsetReflector dish{480, 730, *clearance};
    // The aperture's centre sits 0.896 f above the axis whatever f is, and
    // with f = 48 cm the rim clears the axis by 65 mm.
    EXPECT_NEAR(centre_height(dish) / dish.focal, 0.896, 0.001);
    EXPECT_NEAR(*clearance, 65.4, 0.1);
    EXPECT_NEAR(rim_height(dish), 800, 1e-9);
    RimAngles rim = rim_angles(dish);
    EXPECT_NEAR(rim.lower / degree, 7.8, 0.05);
    EXPECT_NEAR(rim.upper / degree, 79.3, 0.05);
    EXPECT_NEAR(rim.bisector() / degree, 43.54, 0.01);
    EXPECT_NEAR(rim.half_angle() / degree, 35.75, 0.01);
    EXPECT_NEAR(equivalent_f_over_D(rim), 0.775, 0.001);
    // The centre of the aperture is seen further out than the bisector.
    EXPECT_NEAR(centre_angle(dish) / degree, 48.3, 0.05);
}

TEST(OffsetReflector, ClearanceFromHeightAtItsLimits)
{
    struct Case {
        double height;
        std::optional<double> clearance;
    };
    const Case cases[] = {
        {729.9, std::nullopt},  // shorter than the projection: no paraboloid's rim
        {730, -365},            // a flat rim: the centre-fed dish, the axis through its middle
    };
    for (const Case& c : cases) {
        std::optional<double> got = clearance_from_height(480, 730, c.height);
        ASSERT_EQ(got.has_value(), c.clearance.has_value()) << c.height;
        if (got) {
            EXPECT_NEAR(*got, *c.clearance, 1e-9) << c.height;
        }
    }
    // The menu's offset dish: the vertex on the rim, seen straight down the axis.
    OffsetReflector vertex_on_rim{480, 730, 0};
    EXPECT_EQ(rim_angles(vertex_on_rim).lower, 0);
    EXPECT_NEAR(*clearance_from_height(480, 730, rim_height(vertex_on_rim)), 0, 1e-9);
}

}  // namespace
