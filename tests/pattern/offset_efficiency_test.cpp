// The offset-dish integration against figures computed apart from it: a
// brute-force physical-optics integration over the feed's sphere (the rim
// found ray by ray, the reflection worked in three dimensions), the
// centre-fed dish's own integrals, and the solid angle of the rim's cone.
#include "pattern/offset_efficiency.h"

#include "pattern/dish_efficiency.h"
#include "pattern/feed_analysis.h"
#include "pattern/ideal_feed.h"
#include "antenna/exact_pi.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

constexpr double degree = exact_pi / 180;
// mm, with the program's speed of light (antenna/constants.h)
const double wavelength_10368 = 299792.456 / 10368;

// An 80 x 73 cm TV dish with f = 48 cm.
OffsetReflector tv_dish() { return OffsetReflector{480, 730, *clearance_from_height(480, 730, 800)}; }

// The conical horn from a 20 mm guide to a 48 mm mouth over 45 mm.
FeedAnalysis cone_48mm()
{
    ConeAperture cone(ConeDimensions{wavelength_10368, 20, 48, 45, false, 0});
    return analyse_feed(cone, wavelength_10368);
}

TEST(OffsetEfficiency, CosQFeedOnTheTvDish)
{
    OffsetReflector dish = tv_dish();
    RimAngles rim = rim_angles(dish);
    double best_q = 0, best = 0;
    for (int tenths = 40; tenths <= 70; ++tenths) {
        double q = tenths / 10.0;
        double aperture = offset_illumination(cos_q_feed(q, wavelength_10368), 0, dish, rim.bisector()).aperture;
        if (aperture > best) {
            best = aperture;
            best_q = q;
        }
    }
    EXPECT_NEAR(best_q, 5.5, 0.15);
    EXPECT_NEAR(best, 0.789, 0.0005);

    // The brute-force figures for q = 5.5.
    FeedPattern feed = cos_q_feed(5.5, wavelength_10368);
    OffsetIllumination at_bisector = offset_illumination(feed, 0, dish, rim.bisector());
    EXPECT_NEAR(at_bisector.spillover, 0.91831, 1e-4);
    EXPECT_NEAR(at_bisector.cross_polar, 0.98975, 1e-4);
    EXPECT_NEAR(at_bisector.illumination, 0.86761, 1e-4);
    EXPECT_NEAR(at_bisector.aperture, 0.78857, 1e-4);
    EXPECT_NEAR(at_bisector.gain_dBi, 10 * std::log10(0.78857) + 20 * std::log10(exact_pi * 730 / wavelength_10368), 1e-3);
    EXPECT_NEAR(offset_illumination(feed, 0, dish, centre_angle(dish)).aperture, 0.79448, 1e-4);
    // The shortcut, a centre-fed dish of the same half-angle, promises 2.6
    // points more than the dish gives.
    EXPECT_NEAR(DishEfficiency(feed, 0).at(equivalent_f_over_D(rim)).aperture, 0.815, 0.0005);
}

TEST(OffsetEfficiency, ConicalHornOnTheTvDish)
{
    FeedAnalysis horn = cone_48mm();
    OffsetReflector dish = tv_dish();
    RimAngles rim = rim_angles(dish);
    OffsetIllumination E_plane = offset_illumination(horn.pattern, horn.focus_mm, dish, rim.bisector());
    EXPECT_NEAR(E_plane.aperture, 0.70090, 1e-4);
    EXPECT_NEAR(E_plane.spillover, 0.83533, 1e-4);
    EXPECT_NEAR(E_plane.cross_polar, 0.98218, 1e-4);
    // The shortcut overestimates by 2.4 points, as an independent
    // integration with a horn model of its own found (71.6 % against 74.0 %).
    double shortcut = DishEfficiency(horn.pattern, horn.focus_mm).at(equivalent_f_over_D(rim)).aperture;
    EXPECT_NEAR(shortcut - E_plane.aperture, 0.024, 0.001);
    // Turned by 90 degrees, the feed's H-plane in the plane of symmetry: the
    // cross-polar and taper losses trade places, the product stays.
    OffsetIllumination H_plane =
        offset_illumination(horn.pattern, horn.focus_mm, dish, rim.bisector(), FeedPlane::H_in_symmetry);
    EXPECT_NEAR(H_plane.cross_polar, 0.98361, 1e-4);
    EXPECT_NEAR(H_plane.aperture, E_plane.aperture, 1e-4);
}

PyramidAperture wr90_horn(double mouth_h, double mouth_e, double length)
{
    return PyramidAperture(PyramidDimensions{wavelength_10368, 22.86, 10.16, mouth_h, mouth_e, length});
}

// A centre-fed dish is the offset dish whose aperture is centred on the
// axis, the feed aimed along it.
TEST(OffsetEfficiency, CentreFedDishAgreesWithTheCentreFedIntegrals)
{
    FeedAnalysis cone = cone_48mm();
    ConeAperture dual(ConeDimensions{wavelength_10368, 20, 40, 30, true, 20});
    FeedAnalysis dual_mode = analyse_feed(dual, wavelength_10368);
    FeedAnalysis horn = analyse_feed(wr90_horn(60, 45, 80), wavelength_10368);
    struct Feed {
        const char* name;
        FeedPattern pattern;
        double focus_mm;
    };
    const Feed feeds[] = {
        {"cos^2", cos_q_feed(2, wavelength_10368), 0},
        {"cos^8", cos_q_feed(8, wavelength_10368), 0},
        {"cone", cone.pattern, cone.focus_mm},
        {"dual-mode", dual_mode.pattern, dual_mode.focus_mm},
        {"pyramid", horn.pattern, horn.focus_mm},
    };
    for (const Feed& feed : feeds) {
        DishEfficiency centre_fed(feed.pattern, feed.focus_mm);
        for (double fd : {0.3, 0.45, 0.6, 1.0}) {
            double D = 600;
            OffsetReflector dish{fd * D, D, -D / 2};
            OffsetIllumination o = offset_illumination(feed.pattern, feed.focus_mm, dish, 0);
            DishIllumination d = centre_fed.at(fd);
            EXPECT_NEAR(o.aperture, d.aperture, 0.001) << feed.name << " f/D " << fd;
            EXPECT_NEAR(o.illumination * o.cross_polar, d.illumination(), 0.001) << feed.name << " f/D " << fd;
            // The pyramid's sphere, rebuilt from its cuts, holds up to 0.15
            // point more power inside a deep dish than its sampled rings.
            EXPECT_NEAR(o.spillover, d.spillover, 0.0015) << feed.name << " f/D " << fd;
        }
    }
}

// A rectangular mouth's field is far from the circular mouth's sin phi and
// cos phi: rebuilt from the pattern's cuts it must still light the offset
// dish as the mouth's own radiation integral does in every direction.
TEST(OffsetEfficiency, RebuiltSphereLightsTheDishAsTheMouthDoes)
{
    OffsetReflector dish = tv_dish();
    double aim = rim_angles(dish).bisector();
    for (const PyramidAperture& mouth : {wr90_horn(40, 30, 40), wr90_horn(60, 45, 80), wr90_horn(100, 80, 150)}) {
        FeedAnalysis horn = analyse_feed(mouth, wavelength_10368);
        double k_focus = 2 * exact_pi / wavelength_10368 * horn.focus_mm;
        LudwigField direct = [&mouth, k_focus](double theta, double phi, Complex& co, Complex& cross) {
            std::vector<Radiation> F;
            mouth.radiation(std::sin(theta), {phi}, F);
            Complex huygens = 0.5 * (1 + std::cos(theta)) * std::polar(1.0, k_focus * std::cos(theta));
            co = huygens * F[0].y;
            cross = huygens * F[0].x;
        };
        double total = radiated_power(horn.pattern);
        for (FeedPlane plane : {FeedPlane::E_in_symmetry, FeedPlane::H_in_symmetry}) {
            OffsetIllumination want = offset_illumination(direct, total, wavelength_10368, dish, aim, plane);
            OffsetIllumination got = offset_illumination(horn.pattern, horn.focus_mm, dish, aim, plane);
            EXPECT_NEAR(got.aperture, want.aperture, 0.001) << mouth.extent();
            EXPECT_NEAR(got.spillover, want.spillover, 0.001) << mouth.extent();
            EXPECT_NEAR(got.cross_polar, want.cross_polar, 0.001) << mouth.extent();
        }
    }
}

// A feed of the same field over a cap of directions: the rim's cone, of
// the half-angle the dish subtends, holds its share of the cap's solid
// angle, wherever the feed points as long as the cap takes in the rim.
TEST(OffsetEfficiency, UniformCapFeedSpillsWhatLiesOutsideTheRimsCone)
{
    OffsetReflector dish = tv_dish();
    RimAngles rim = rim_angles(dish);
    for (double cap : {180 * degree, 90 * degree, 60 * degree}) {
        // Half the power on the sample at the cap's edge, so that the
        // trapezoidal rule takes the step there exactly.
        FeedPattern feed = symmetric_feed(wavelength_10368, [cap](double theta) {
            return std::fabs(theta - cap) < 1e-9 ? std::sqrt(0.5) : theta < cap ? 1.0 : 0.0;
        });
        double expected = (1 - std::cos(rim.half_angle())) / (1 - std::cos(cap));
        for (double aim : {rim.bisector(), centre_angle(dish)})
            EXPECT_NEAR(offset_illumination(feed, 0, dish, aim).spillover, expected, 1e-5)
                << cap / degree << " " << aim / degree;
    }
}

}  // namespace
