#include "dish/dish.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Expected values worked out independently (python3, with c = 299792456,
// pi = 3.1415927, crad = 57.29578).
struct FeedCase {
    double f_over_D;
    double focal_length;
    double feedang_deg;
    double R_edge;
    double Space_attn;
    double Desired_taper;
    double BW3_deg;
    double horn_diameter;
};

const FeedCase feed_cases[] = {
    // 600 mm dish, 90 mm deep: f = 250 mm, the rim exactly 340 mm from the focus.
    {250.0 / 600, 250, 123.855027181, 340, 2.6707781674, 7.3292218326, 79.2401580335, 0.83291100924},
    {0.5, 600, 106.260205611, 750, 1.93820026016, 8.06179973984, 64.8209327948, 1.01818960565},
    {0.4, 40, 128.02153392, 55.625, 2.86420065322, 7.13579934678, 83.0084566236, 0.795099712543},
    // Focus in the plane of the rim, then inside the dish: the angle passes 180 degrees.
    {0.25, 100, 180.00000153, 200, 6.02059991328, 3.97940008672, 156.287532183, 0.422298561363},
    {0.2, 100, 205.360768729, 256.25, 8.17327748128, 1.82672251872, 263.173294682, 0.250785324095},
};

void expect_rel(double got, double want, const char* what)
{
    EXPECT_NEAR(got, want, 1e-9 * std::fabs(want) + 1e-12) << what;
}

}  // namespace

TEST(DishFeed, IlluminationOfWorkedDishes)
{
    for (const FeedCase& k : feed_cases) {
        SCOPED_TRACE(k.f_over_D);
        FeedIllumination f = feed_illumination(k.f_over_D, k.focal_length);
        ASSERT_TRUE(f.finite);
        ASSERT_TRUE(f.taper_usable);
        expect_rel(f.feedang_deg, k.feedang_deg, "feed angle");
        expect_rel(f.feedangle * 57.29578, k.feedang_deg, "feed angle in radians");
        expect_rel(f.R_edge, k.R_edge, "focus to rim");
        expect_rel(f.Space_attn, k.Space_attn, "space attenuation");
        expect_rel(f.Desired_taper, k.Desired_taper, "taper");
        expect_rel(f.BW3 * 57.29578, k.BW3_deg, "beamwidth");
        expect_rel(f.Simple_horn_diameter, k.horn_diameter, "horn diameter");
    }
}

TEST(DishFeed, NoTaperOnceSpaceAttenuationReachesTenDecibels)
{
    // The taper crosses zero near f/D = 0.170014.
    FeedIllumination f = feed_illumination(0.17, 17);
    EXPECT_TRUE(f.finite);
    EXPECT_FALSE(f.taper_usable);
    EXPECT_NEAR(f.Space_attn, 10.0009670595, 1e-9);
    EXPECT_NEAR(f.feedang_deg, 223.137193367, 1e-8);
    EXPECT_EQ(f.BW3, 0);
    EXPECT_EQ(f.Simple_horn_diameter, 0);
    EXPECT_TRUE(feed_illumination(0.17002, 17.002).taper_usable);
}

TEST(DishFeed, ExtremeRatiosAreNotRealResults)
{
    // The rim seen straight behind the focus: the focus-to-rim distance
    // overflows; and an f/D so large that the feed angle is zero.
    EXPECT_FALSE(feed_illumination(1e-12, 1e-9).finite);
    EXPECT_FALSE(feed_illumination(1e308, 1e308).finite);
}

TEST(DishGain, HalfEfficiencyGainOfWorkedDishes)
{
    EXPECT_NEAR(gain_at_half_efficiency(600, 299792456.0 / 10368000.0), 33.2732084031, 1e-9);
    EXPECT_NEAR(gain_at_half_efficiency(1200, 299792456.0 / 2304000.0), 26.2295580409, 1e-9);
}

TEST(DishGeometry, FocalLengthFromDepth)
{
    EXPECT_DOUBLE_EQ(focal_length_from_depth(600, 90), 250);
    EXPECT_DOUBLE_EQ(focal_length_from_depth(100, 15.625), 40);
}

TEST(DishGeometry, TemplateRadiusInSixteenBitPoints)
{
    struct Case {
        double diameter;
        int prad;  // -1: does not fit
    };
    const Case cases[] = {
        {100, 141},       // 141.73 points, truncated
        {600, 850},       // 850.39
        {0.5, 0},         // 0.71
        {23119.72, 32767},
        {23119.73, -1},   // 32768.005 points
        {1e300, -1},
        {0, 0},
        {-10, -1},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.diameter);
        std::optional<std::int16_t> r = template_radius(k.diameter);
        if (k.prad < 0) {
            EXPECT_FALSE(r.has_value());
        } else {
            ASSERT_TRUE(r.has_value());
            EXPECT_EQ(*r, k.prad);
        }
    }
}
