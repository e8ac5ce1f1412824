// The one split of arcs that every writer uses: its pieces equal, its
// ends exact, each writer's rule kept (quarter turns, chords to a
// tolerance) and an arc past the rule's count left alone.
#include "drawing/arc.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

const ArcSplit ink_chords{5, 0.05, 1e6};

}  // namespace

TEST(Arc, SplitsIntoEqualPiecesUnderEachRule)
{
    struct Case {
        double a1, a2, radius;
        ArcSplit rule;
        std::size_t pieces;
    } cases[] = {
        {0, 90, 10, quarter_turns, 1},
        {0, 90 + 1e-12, 10, quarter_turns, 1},  // rounding adds no sliver
        {0, 91, 10, quarter_turns, 2},
        {30, 390, 10, quarter_turns, 4},
        {180, -90, 10, quarter_turns, 3},       // clockwise
        {0, 0, 10, quarter_turns, 1},
        {0, 90, 0.01, ink_chords, 18},          // inside the tolerance: the 5 degrees alone
        {0, 90, 100, ink_chords, 25},           // 3.62 degrees for 0.05 mm
        {0, 90, 1000, ink_chords, 79},          // 1.15 degrees
    };
    for (const Case& c : cases) {
        std::vector<double> a = split_arc(c.a1, c.a2, c.radius, c.rule);
        ASSERT_EQ(a.size(), c.pieces + 1) << c.a1 << " to " << c.a2 << ", radius " << c.radius;
        EXPECT_EQ(a.front(), c.a1);
        EXPECT_DOUBLE_EQ(a.back(), c.a2);
        const double step = (c.a2 - c.a1) / static_cast<double>(c.pieces);
        for (std::size_t i = 1; i < a.size(); ++i)
            EXPECT_NEAR(a[i] - a[i - 1], step, 1e-9);
        // The chord's sagitta within the tolerance.
        if (c.rule.tolerance > 0) {
            EXPECT_LE(c.radius * (1 - std::cos(step * degree / 2)), c.rule.tolerance + 1e-12);
        }
    }
}

TEST(Arc, AnArcPastTheRuleOrWithoutANumberIsNotFollowed)
{
    EXPECT_TRUE(split_arc(0, 90.0 * 100001, 10, quarter_turns).empty());
    EXPECT_EQ(split_arc(0, 90.0 * 100000, 10, quarter_turns).size(), 100001u);
    EXPECT_TRUE(split_arc(0, std::nan(""), 10, quarter_turns).empty());
    EXPECT_TRUE(split_arc(0, HUGE_VAL, 10, ink_chords).empty());
}

TEST(Arc, PointsOnTheCircle)
{
    PathPiece p;
    p.kind = PathPiece::arc;
    p.centre = Point(10, 20);
    p.radius = 5;
    const Point at = on_arc(p, 90);
    EXPECT_NEAR(at.xc, 10, 1e-12);
    EXPECT_NEAR(at.yc, 25, 1e-12);
    const Point d = direction(-30);
    EXPECT_NEAR(d.xc, std::sqrt(3.0) / 2, 1e-15);
    EXPECT_NEAR(d.yc, -0.5, 1e-15);
}
