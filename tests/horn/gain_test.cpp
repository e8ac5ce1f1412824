#include "horn/gain.h"

#include "horn/test_support.h"
#include "support/dialogue.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

constexpr double deg = 57.29578;

}  // namespace

// The polynomials must pass through the tabulated loss curves: a wrong
// coefficient moves every point but 0.
TEST(PhaseErrorLoss, PolynomialsPassThroughTheTabulatedPoints)
{
    struct Case {
        double arg, le, lh;
    } cases[] = {
        {0.0, 0, 0},      {0.1, 0.2, 0.1},   {0.2, 0.55, 0.3}, {0.3, 1.3, 0.7},
        {0.4, 2.5, 1.25}, {0.5, 4.05, 1.8},  {0.6, 5.9, 2.5},  {0.7, 8.1, 3.3},
        {0.8, 10.1, 4.0}, {0.9, 10.9, 4.7},  {1.0, 11.0, 5.3},
    };
    Dialogue d;
    for (const Case& k : cases) {
        EXPECT_NEAR(Le(k.arg), k.le, 1e-6) << k.arg;
        EXPECT_NEAR(Lh(k.arg), k.lh, 1e-6) << k.arg;
    }
    EXPECT_EQ(Le(0), 0.0);
    EXPECT_EQ(Lh(0), 0.0);
    // Between the points the polynomial stands as it is.
    EXPECT_NEAR(Le(0.25), 0.871737, 1e-6);
    EXPECT_NEAR(Lh(0.375), 1.114341, 1e-6);
    EXPECT_NEAR(Lh(0.05), -0.102190, 1e-6);
    EXPECT_EQ(d.err.str(), "");
}

TEST(PhaseErrorLoss, OutOfRangeTakesOneDecibelWithAMessage)
{
    struct Case {
        double (*loss)(double);
        double arg;
        const char* message;
    } cases[] = {
        {Le, 1.0000001, "ERROR: excessive phase error in Le\n\n"},
        {Le, -1e-9, "ERROR: excessive phase error in Le\n\n"},
        {Lh, 1.0000001, "ERROR: excessive phase error in Lh\n\n"},
        {Lh, -0.5, "ERROR: excessive phase error in Lh\n\n"},
    };
    for (const Case& k : cases) {
        Dialogue d;
        EXPECT_EQ(k.loss(k.arg), 1.0);
        EXPECT_EQ(d.err.str(), k.message);
        EXPECT_EQ(d.out.str(), "");
    }
}

TEST(PhaseError, IsThePathDifferenceAcrossTheMouth)
{
    // 100 mm mouth, 30 degree flare: slant radius 100 mm, 10000 / (8 x 10 x 100).
    EXPECT_NEAR(phase_error(100, 3.1415927 / 6, 10), 1.25, 1e-6);
    // Without flare the wavefront is plane.
    EXPECT_EQ(phase_error(22.86, 0.0, 28.9), 0.0);
}

TEST(HornGain, OptimumTwentyDecibelHorn)
{
    Horn h = wr90_20dB_horn();
    Dialogue d;
    h.horn_angles();
    EXPECT_NEAR(h.E_flare_angle * deg, 20.480714, 1e-5);
    EXPECT_NEAR(h.H_flare_angle * deg, 16.656916, 1e-5);
    EXPECT_NEAR(h.E_side, 160.504342, 1e-5);
    EXPECT_NEAR(h.H_side, 156.944523, 1e-5);
    EXPECT_NEAR(h.E_ang * deg, 15.657271, 1e-5);
    EXPECT_NEAR(h.H_ang * deg, 19.688649, 1e-5);
    EXPECT_NEAR(phase_error(h.E_aperture, h.H_flare_angle, h.wavelength), 0.248159, 1e-6);
    EXPECT_NEAR(phase_error(h.H_aperture, h.E_flare_angle, h.wavelength), 0.408936, 1e-6);
    h.horn_calcgain();
    // 22.172340 uncorrected, less 0.858106 (E) and 1.297855 (H).
    EXPECT_NEAR(h.horn_gain, 20.016380, 1e-6);
    EXPECT_EQ(d.err.str(), "");
}

TEST(HornGain, EPlaneComplainsBeforeHPlane)
{
    // A mouth far too big for a 10 mm flare: both parameters near 1.7.
    Horn h = wr90_horn(10, 200, 200);
    Dialogue d;
    h.horn_angles();
    h.horn_calcgain();
    EXPECT_EQ(d.err.str(), "ERROR: excessive phase error in Le\n\n"
                           "ERROR: excessive phase error in Lh\n\n");
    EXPECT_NEAR(h.horn_gain, 26.878086 - 2.0, 1e-6);
}

TEST(HornGain, PlaneWithoutFlareLosesNothingInThatPlane)
{
    Horn h = wr90_horn(150, 22.86, 100);
    Dialogue d;
    h.horn_angles();
    EXPECT_EQ(h.E_flare_angle, 0.0);
    EXPECT_EQ(h.H_ang, 0.0);
    h.horn_calcgain();
    // 14.448248 uncorrected, less Le(0.248035) only.
    EXPECT_NEAR(h.horn_gain, 13.591052, 1e-6);
    EXPECT_EQ(d.err.str(), "");
}

// The gain depends on the lengths in wavelengths only; at an absurd
// frequency the squares in mm leave the range of double.
TEST(HornGain, FarOutOfBandScaleGivesTheSameGain)
{
    for (double scale : {1e-300, 1e295}) {
        Horn h = scaled(wr90_20dB_horn(), scale);
        Dialogue d;
        h.horn_angles();
        h.horn_calcgain();
        EXPECT_NEAR(h.horn_gain, 20.016380, 1e-6) << scale;
        EXPECT_NEAR(phase_error(h.E_aperture, h.H_flare_angle, h.wavelength), 0.248159, 1e-6) << scale;
        EXPECT_EQ(d.err.str(), "");
    }
}
