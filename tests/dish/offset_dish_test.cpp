// Offset dish input and the three-point tilt search (option O). Expected
// values were worked out separately with python3 and the program's
// constants.
#include "dish/offset_dish.h"

#include "dish/offset_test_support.h"
#include "support/dialogue.h"
#include "support/text_file.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

// The tests compare the whole of the error output with this text, so its three leading newlines
// and the closing one count as much as the words.
const std::string search_failed =
    "\n\n\nCurve fitting for offset reflector failed - send input data to VARQU\n";

TEST(RotatePoint, TakesTheDepthFirst)
{
    struct Case {
        double xa, ya, angle, xr, yr;
    };
    // The rows follow xr = ya cos(angle) - xa sin(angle) and yr = ya sin(angle) + xa cos(angle).
    // For depth 50 at 300 along the axis, tilted 1.2 rad, xr = 108.71 - 46.60 = 62.11 and yr =
    // 279.61 + 18.12 = 297.73. At angle 0 the two coordinates merely change places.
    const Case cases[] = {
        {50, 300, 0, 300, 50},
        {0, 600, 1.2, 217.41465268600416, 559.2234515803358},
        {1, 0, 1.5707963267948966, -1.0, 0},
        {50, 300, 1.2, 62.10537204464077, 297.7296135140016},
        {-10, 20, -0.5, 12.757395851765425, -18.364336390987788},
    };
    for (const Case& k : cases) {
        double xr = 0, yr = 0;
        Rotate_point(k.xa, k.ya, k.angle, xr, yr);
        EXPECT_NEAR(xr, k.xr, 1e-12) << k.xa << " " << k.ya << " " << k.angle;
        EXPECT_NEAR(yr, k.yr, 1e-12) << k.xa << " " << k.ya << " " << k.angle;
    }
}

// Whatever the tilt, the parabola found must pass through the deepest
// point and the top edge: X + xb = (Y + yb)^2 / (4 f) in the parabola frame.
TEST(ThreePointParabola, PassesThroughTheMeasuredPoints)
{
    OffsetDish od = measured(600, 500, 50, 300);
    // These tilts are radians, about 46 to 80 degrees, and lie on both sides of the 69 degree
    // solution.
    for (double t : {0.8, 1.0, 1.2, 1.4}) {
        ThreePointParabola p = od.three_point_parabola(t);
        double xd, yd;
        Rotate_point(50, 300, t, xd, yd);
        // The top edge has depth 0 and lies 600 along the large axis, so turning it leaves just
        // 600 cos t and 600 sin t.
        EXPECT_NEAR(p.xt, 600 * std::cos(t), 1e-9);
        EXPECT_NEAR(p.yt, 600 * std::sin(t), 1e-9);
        EXPECT_NEAR(p.xt + p.xb, (p.yt + p.yb) * (p.yt + p.yb) / (4 * p.f), 1e-9) << t;
        EXPECT_NEAR(xd + p.xb, (yd + p.yb) * (yd + p.yb) / (4 * p.f), 1e-9) << t;
        // The third point is the bottom edge, the origin of the turned frame. Putting X = Y = 0
        // into the parabola gives xb = yb^2 / (4 f).
        EXPECT_NEAR(p.xb, p.yb * p.yb / (4 * p.f), 1e-12);
    }
    EXPECT_NEAR(od.three_point_parabola(1.0).f, 265.04985961321825, 1e-9);
    // At 1.0 rad the bottom edge is still 87.9 mm off the parabola's axis. The tilt search looks
    // for the angle that brings this offset to nearly zero.
    EXPECT_NEAR(od.three_point_parabola(1.0).yb, 87.93181998178791, 1e-9);
}

TEST(ThreePoints, WorkedExampleConverges)
{
    Dialogue d("");
    OffsetDish od = measured(600, 500, 50, 300);
    od.three_points();
    EXPECT_EQ(od.bad, 0);
    EXPECT_EQ(d.err.str(), "");
    EXPECT_EQ(d.out.str(), "");
    EXPECT_NEAR(od.tilt_angle, 1.2040801737539713, 1e-12);  // 68.99 degrees
    EXPECT_NEAR(od.focal_length, 364.5740943356785, 1e-9);
    EXPECT_NEAR(od.ybot, 0.005652997345787784, 1e-9);
    // The limit at which the search stops is 0.01 mm. The line before pins where this run ends
    // inside it, so a change of step or starting angle shows up there first.
    EXPECT_LE(std::fabs(od.ybot), 0.01);
    EXPECT_NEAR(od.xtop, 215.13112042996468, 1e-9);
    // The top edge is 600 sin(1.20408) = 560.106, measured from the bottom edge and not from the
    // vertex.
    EXPECT_NEAR(od.ytop, 560.1058837599799, 1e-9);
    // The diameter of the full parabola is 2 (ytop + ybot) = 1120.223, and 364.574 / 1120.223 =
    // 0.32545. Leaving out ybot would already miss the tolerance.
    EXPECT_NEAR(od.f_over_D, 0.32544776389209973, 1e-12);
}

// Equal axes start the search at 0.9 x 90 degrees, more than 0.1 rad above
// the solution near 69 degrees, which the halving steps cannot reach: the
// 501st try stands, with the message, and the results are still given.
TEST(ThreePoints, GivesUpAfter500TriesWithTheLastTry)
{
    Dialogue d("");
    OffsetDish od = measured(600, 600, 50, 300);
    od.three_points();
    EXPECT_EQ(d.err.str(), search_failed);
    EXPECT_EQ(od.bad, 0);
    // The start is 0.9 x 1.5707963 = 1.4137167 rad and the halving steps add up to 0.1, so the
    // search settles at 1.3137167, about 0.11 rad above the solution.
    EXPECT_NEAR(od.tilt_angle, 1.313716694115407, 1e-12);
    EXPECT_NEAR(od.focal_length, 406.2949470428397, 1e-9);
    EXPECT_NEAR(od.ybot, -76.51360247748413, 1e-9);
}

TEST(ThreePoints, SmallAxisLongerThanLargeGivesNoResults)
{
    Dialogue d("");
    OffsetDish od = measured(500, 600, 50, 300);
    od.three_points();
    // The small axis is 600 / 500 = 1.2 times the large one, more than a sine or cosine can be.
    // The dish is marked with bad = 4, whereas a search that merely gives up leaves bad at 0.
    EXPECT_EQ(od.bad, 4);
    EXPECT_EQ(d.err.str(), "");
    EXPECT_NE(d.out.str().find("no results"), std::string::npos);
    EXPECT_TRUE(no_nan_or_inf(d.out.str()));
}

TEST(OffsetInit2, RetryAnswers)
{
    struct Case {
        const char* answer;
        bool asks_again;
    };
    // The answers 1, 2 and 3 ask for the axes again. The others, -1 and 4 included, go on with the
    // swapped axes as typed.
    const Case cases[] = {{"0", false}, {"1", true}, {"2", true}, {"3", true},
                          {"4", false}, {"-1", false}};
    for (const Case& k : cases) {
        // Axes swapped first; typed again the right way round when asked.
        Dialogue d(std::string("500 600 ") + k.answer + (k.asks_again ? " 600 500" : "") + " 50 300");
        OffsetDish od;
        // The input is read strictly in order: for answer 2 it is 500 600 2 600 500 50 300. One
        // question too many or too few would shift the depth and position checked below.
        od.offset_init2();
        EXPECT_EQ(d.err.str(), " WARNING - Large diameter smaller than small diameter\n\n") << k.answer;
        EXPECT_EQ(occurrences(d.out.str(), "Diameter of large axis"), k.asks_again ? 2 : 1) << k.answer;
        EXPECT_EQ(occurrences(d.out.str(), " Enter 0 to continue, 1 to try again: "), 1) << k.answer;
        EXPECT_EQ(od.large_diameter, k.asks_again ? 600 : 500) << k.answer;
        EXPECT_EQ(od.small_diameter, k.asks_again ? 500 : 600) << k.answer;
        EXPECT_EQ(od.odepth, 50);
        EXPECT_EQ(od.odepth_position, 300);
    }
}

TEST(OffsetInit2, EqualAxesNeedNoWarning)
{
    Dialogue d("600 600 50 300");
    OffsetDish od;
    od.offset_init2();
    EXPECT_EQ(d.err.str(), "");
    EXPECT_EQ(d.out.str(),
              "\nPLEASE ENTER:\n\nDiameter of large axis of dish in mm.  : "
              "\nDiameter of small axis of dish in mm.  : "
              "\nDepth of dish at deepest point in mm.  : "
              "\nDistance of deepest point from bottom edge along large axis  in mm.  : ");
}

TEST(OffsetInit2, RefusesAxesAndDepthOfZeroOrBelow)
{
    // A refused value repeats its own question and keeps the earlier answers: 0 and -600 are
    // refused before 600, 0 before 500, and -3 before 50.
    Dialogue d("0\n-600\n600\n0\n500\n-3\n50\n300\n");
    OffsetDish od;
    od.offset_init2();
    const std::string out = d.out.str();
    EXPECT_EQ(occurrences(out, " ERROR - the large axis must be greater than zero \n"), 2);
    EXPECT_EQ(occurrences(out, " ERROR - the small axis must be greater than zero \n"), 1);
    EXPECT_EQ(occurrences(out, " ERROR - the depth must be greater than zero \n"), 1);
    EXPECT_EQ(occurrences(out, "Diameter of large axis of dish in"), 3);
    EXPECT_EQ(occurrences(out, "Depth of dish at deepest point in"), 2);
    EXPECT_EQ(od.large_diameter, 600);
    EXPECT_EQ(od.small_diameter, 500);
    EXPECT_EQ(od.odepth, 50);
    EXPECT_EQ(od.odepth_position, 300);
}

TEST(OffsetInit2, InchesAreHeldInMillimetres)
{
    InchUnits inches;
    Dialogue d("23.622 19.685 1.9685 11.811");
    OffsetDish od;
    od.offset_init2();
    const double mm_per_inch = 25.399999618530273;  // single-precision 25.4
    // Exact equality holds because the test multiplies by the same single-precision factor. A
    // double 25.4 would differ by about 0.000009 mm here.
    EXPECT_EQ(od.large_diameter, 23.622 * mm_per_inch);
    EXPECT_EQ(od.small_diameter, 19.685 * mm_per_inch);
    EXPECT_EQ(od.odepth, 1.9685 * mm_per_inch);
    EXPECT_EQ(od.odepth_position, 11.811 * mm_per_inch);
    EXPECT_NE(d.out.str().find("Diameter of large axis of dish in inches : "), std::string::npos);
    // The search limits stay in millimetres: the tilt is that of the
    // 600 mm dish, and the bottom edge within 0.01 mm of the vertex.
    Dialogue search("");
    od.three_points();
    EXPECT_EQ(od.bad, 0);
    EXPECT_NEAR(od.tilt_angle * 57.29578, 68.99, 0.01);
    EXPECT_LE(std::fabs(od.ybot), 0.01);
    // This is the 600 mm result scaled by 599.99879 / 600, which shows that the search took the
    // same steps. A limit of 0.01 inch would have let it stop as far off as 0.254 mm.
    EXPECT_NEAR(od.ybot, 0.005652985954984449, 1e-9);
}

}  // namespace
