// The fits against readings taken on known dishes by a geometry of the
// test's own (surveyed_dish.h): offset dishes with and without clearance,
// deep and shallow centre-fed ones, exact and with seeded noise of known
// RMS; what they recover must lie within the standard deviations they
// state. A sphere is told from a parabola, a reading far off is named,
// and Ruze's loss is held to the published figure.
#include "survey/surface_loss.h"
#include "survey/survey_fit.h"

#include "survey/surveyed_dish.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

constexpr double degree = 3.141592653589793 / 180;

struct OffsetCase {
    const char* name;
    double focal, clearance, width;
    int along, across;
    double sigma;
    std::uint32_t seed;
};

void PrintTo(const OffsetCase& c, std::ostream* os) { *os << c.name; }

class OffsetFit : public testing::TestWithParam<OffsetCase> {};

TEST_P(OffsetFit, RecoversTheDishWithinItsStatedUncertainties)
{
    const OffsetCase& c = GetParam();
    TrueDish dish{c.focal, c.clearance, c.width};
    Noise noise(c.seed, c.sigma);
    double normal_rms = 0, cross_rms = 0;
    std::vector<Reading> along = take_readings(dish, c.along, false, noise, &normal_rms);
    std::vector<Reading> cross = c.across ? take_readings(dish, c.across, true, noise, &cross_rms) : std::vector<Reading>{};
    SurveyFit fit;
    ASSERT_FALSE(fit_offset(along, cross, dish.large(), dish.width, fit));
    struct Check {
        const char* what;
        Estimate got;
        double truth;
    };
    for (Check k : {Check{"focal length", fit.focal, dish.focal}, Check{"clearance", fit.clearance, dish.clearance},
                    Check{"tilt", fit.tilt, dish.tilt()},
                    Check{"focus from the bottom edge", fit.to_bottom, norm(dish.focus() - dish.bottom())},
                    Check{"focus from the top edge", fit.to_top, norm(dish.focus() - dish.top())}}) {
        if (c.sigma == 0)
            EXPECT_NEAR(k.got.value, k.truth, 1e-6 * (std::fabs(k.truth) + 1)) << k.what;
        else
            EXPECT_LE(std::fabs(k.got.value - k.truth), 3 * k.got.sd) << k.what << " " << k.got.value << " +/- " << k.got.sd;
    }
    EXPECT_FALSE(not_a_parabola(fit));
    if (c.sigma == 0) {
        EXPECT_LT(fit.rms, 1e-6);
        return;
    }
    double truth = std::sqrt((normal_rms * normal_rms * c.along + cross_rms * cross_rms * c.across) / (c.along + c.across));
    EXPECT_NEAR(fit.rms, truth, 0.3 * truth);
}

INSTANTIATE_TEST_SUITE_P(
    Survey, OffsetFit,
    testing::Values(OffsetCase{"tv_dish_exact", 480, 65, 730, 41, 0, 0, 0},
                    OffsetCase{"no_clearance_exact", 480, 0, 730, 9, 0, 0, 0},
                    OffsetCase{"tv_dish_with_cross_exact", 480, 65, 730, 11, 7, 0, 0},
                    OffsetCase{"tv_dish_41_at_0.2", 480, 65, 730, 41, 0, 0.2, 1},
                    OffsetCase{"tv_dish_15_at_0.5", 480, 65, 730, 15, 0, 0.5, 2},
                    OffsetCase{"no_clearance_41_at_0.2", 400, 0, 600, 41, 0, 0.2, 3},
                    OffsetCase{"large_dish_with_cross_at_0.3", 700, 120, 1100, 31, 21, 0.3, 4}));

// The check the builder's dish is held to: the 80 x 73 cm dish of f = 480 mm
// and 65 mm clearance, 41 readings of 0.2 mm along the large axis, over
// many draws of the noise.
TEST(Survey, TvDishFrom41ReadingsHoldsOnePointFivePercentAndTenMillimetres)
{
    TrueDish dish{480, 65, 730};
    for (std::uint32_t seed = 10; seed < 30; ++seed) {
        Noise noise(seed, 0.2);
        SurveyFit fit;
        ASSERT_FALSE(fit_offset(take_readings(dish, 41, false, noise), {}, dish.large(), dish.width, fit));
        EXPECT_LT(std::fabs(fit.focal.value - 480), 0.015 * 480) << "seed " << seed;
        EXPECT_LT(std::fabs(fit.clearance.value - 65), 10) << "seed " << seed;
    }
}

// The cross straightedge gives the curvature that one along the large axis
// leaves loose, and readings taken where the axes disagree leave them out.
TEST(Survey, CrossStraightedgeNarrowsTheFitAndAxesThatDisagreeAreLeftOut)
{
    TrueDish dish{480, 65, 730};
    Noise a(5, 0.3), b(5, 0.3);
    SurveyFit alone, both;
    std::vector<Reading> along = take_readings(dish, 21, false, a);
    ASSERT_FALSE(fit_offset(along, {}, dish.large(), dish.width, alone));
    take_readings(dish, 21, false, b);
    ASSERT_FALSE(fit_offset(along, take_readings(dish, 15, true, b), dish.large(), dish.width, both));
    EXPECT_LT(both.focal.sd, alone.focal.sd);
    EXPECT_LE(std::fabs(both.focal.value - 480), 3 * both.focal.sd);
    EXPECT_TRUE(alone.axes_used);
    // Planned at one scatter, 21 readings across narrow the focal length's by a third.
    std::optional<Spread> planned = planned_spread(alone, dish.large(), dish.width, 41, 0, 0.3);
    std::optional<Spread> crossed = planned_spread(alone, dish.large(), dish.width, 41, 21, 0.3);
    ASSERT_TRUE(planned && crossed);
    EXPECT_LT(crossed->focal, 0.7 * planned->focal);
    EXPECT_LT(planned->focal, alone.focal.sd);

    // A large axis given 40 mm short: the tilt it gives is 3 degrees off.
    SurveyFit wrong;
    ASSERT_FALSE(fit_offset(along, {}, dish.large() + 40, dish.width, wrong));
    EXPECT_FALSE(wrong.axes_agree);
    EXPECT_FALSE(wrong.axes_used);
    EXPECT_LE(std::fabs(wrong.focal.value - 480), 3 * wrong.focal.sd);
}

struct CentreCase {
    const char* name;
    double diameter, f_over_D;
    int count;
    double sigma;
    std::uint32_t seed;
};

void PrintTo(const CentreCase& c, std::ostream* os) { *os << c.name; }

class CentreFit : public testing::TestWithParam<CentreCase> {};

TEST_P(CentreFit, RecoversFocalLengthRmsAndLoss)
{
    const CentreCase& c = GetParam();
    double D = c.diameter;
    TrueDish dish{c.f_over_D * D, -D / 2, D};
    Noise noise(c.seed, c.sigma);
    double normal_rms = 0;
    SurveyFit fit;
    ASSERT_FALSE(fit_centre(take_readings(dish, c.count, false, noise, &normal_rms), D, fit));
    double f = dish.focal;
    EXPECT_LT(std::fabs(fit.focal.value - f), 0.01 * f);
    EXPECT_LE(std::fabs(fit.focal.value - f), 3 * fit.focal.sd + 1e-6 * f);
    EXPECT_NEAR(fit.vertex_position.value, D / 2, 3 * fit.vertex_position.sd + 1e-6 * D);
    EXPECT_NEAR(fit.vertex_depth.value, D * D / (16 * f), 3 * fit.vertex_depth.sd + 1e-6 * D);
    EXPECT_NEAR(fit.to_bottom.value, norm(dish.focus() - dish.bottom()), 3 * fit.to_bottom.sd + 1e-6 * D);
    EXPECT_FALSE(not_a_parabola(fit));
    if (c.sigma == 0) {
        EXPECT_LT(fit.rms, 1e-6);
        return;
    }
    EXPECT_NEAR(fit.rms, normal_rms, 0.3 * normal_rms);
    for (double mhz : {10368.0, 24048.0}) {
        double wavelength = 299792456.0 / (mhz * 1000);
        EXPECT_NEAR(ruze_loss_dB(fit.rms, wavelength), ruze_loss_dB(normal_rms, wavelength), 0.1) << mhz;
    }
}

INSTANTIATE_TEST_SUITE_P(Survey, CentreFit,
                         testing::Values(CentreCase{"deep_exact", 600, 0.25, 7, 0, 0},
                                         CentreCase{"deep_at_0.3", 600, 0.25, 41, 0.3, 6},
                                         CentreCase{"shallow_exact", 1200, 0.8, 5, 0, 0},
                                         CentreCase{"shallow_at_0.5", 1200, 0.8, 61, 0.5, 7}));

// A spun sphere is no parabola, whether centre-fed or cut offset, and a
// misread line stands out of the others.
TEST(Survey, SphereAndMisreadLineAreTold)
{
    Noise quiet(8, 0.05);
    TrueDish sphere{400, -450, 900, true};
    SurveyFit fit;
    ASSERT_FALSE(fit_centre(take_readings(sphere, 31, false, quiet), 900, fit));
    EXPECT_TRUE(not_a_parabola(fit));
    TrueDish offset_sphere{480, 65, 730, true};
    ASSERT_FALSE(fit_offset(take_readings(offset_sphere, 31, false, quiet), {}, offset_sphere.large(), 730, fit));
    // Cut offset, the nearest parabola's vertex comes to the arc's middle,
    // whose tilt the rim's axes deny.
    EXPECT_TRUE(not_a_parabola(fit));
    EXPECT_FALSE(fit.axes_agree);
    EXPECT_LT(fit.clearance.value, -0.25 * 730);

    TrueDish dish{480, 65, 730};
    Noise noise(9, 0.1);
    std::vector<Reading> r = take_readings(dish, 21, false, noise);
    r[7].depth += 2;
    ASSERT_FALSE(fit_offset(r, {}, dish.large(), 730, fit));
    std::optional<Outlier> worst = worst_reading(fit);
    ASSERT_TRUE(worst);
    EXPECT_EQ(worst->reading.line, 8u);
    EXPECT_GT(worst->times, 5);
}

TEST(Survey, RuzeLossOfTheSurface)
{
    double wavelength = 299792456.0 / (24000.0 * 1000);
    EXPECT_NEAR(ruze_loss_dB(0.020 * 25.4, wavelength), 1.13, 0.005);
    EXPECT_NEAR(ruze_loss_dB(0.5, wavelength), 1.1, 0.05);
    EXPECT_NEAR(frequency_for_loss(0.020 * 25.4, 1.134), 24000, 20);
    // The 1.9 m dish at 24 GHz: its gain lit uniformly, less the loss.
    EXPECT_NEAR(surveyed_gain_dBi(1900, wavelength, 0.5, 1.0),
                10 * std::log10(std::pow(3.1415927 * 1900 / wavelength, 2)) - ruze_loss_dB(0.5, wavelength), 1e-4);
}

}  // namespace
