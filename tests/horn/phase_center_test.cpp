/*
 * Checks the phase centres that horn_phasecenters stores, in wavelengths inside the mouth, and the
 * messages it writes when the error bounds look wrong. The horn keeps only the nominal centres, so
 * the helper below calls the plane functions directly to get at the low and high bounds as well. A
 * message does not stop the calculation: both centres are still stored.
 */
#include "horn/phase_center.h"

#include "horn/test_support.h"
#include "support/dialogue.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

struct Centre {
    double nominal, low, high;
};

// Lengths go in as mm and are narrowed to float one by one, while the arithmetic stays in double.
// For the E plane of the 20 dB horn the aperture is 100.13 / 28.9 = 3.46 wavelengths and the slant
// hypot(44.99, 150.36) = 156.94 mm, or 5.43 wavelengths.
Centre centre(char plane, double aperture, double guide, double wavelength, double length)
{
    double a = static_cast<float>(aperture) / static_cast<double>(static_cast<float>(wavelength));
    double d = (static_cast<double>(static_cast<float>(aperture)) - static_cast<float>(guide)) / 2;
    double len = static_cast<float>(length);
    double l = std::sqrt(d * d + len * len) / static_cast<float>(wavelength);
    Centre c{};
    c.nominal = plane == 'E' ? E_Phase_Center(a, std::sqrt(l / 2), l, c.low, c.high)
                             : H_Phase_Center(a, std::sqrt(l / 2), l, c.low, c.high);
    return c;
}

}  // namespace

TEST(PhaseCenter, OptimumTwentyDecibelHorn)
{
    Horn h = wr90_20dB_horn();
    Dialogue d;
    h.horn_phasecenters();
    EXPECT_NEAR(h.E_phase_center, 3.013585, 1e-6);
    EXPECT_NEAR(h.H_phase_center, 4.081909, 1e-6);
    Centre e = centre('E', h.E_aperture, h.E_wg, h.wavelength, h.axial_length);
    EXPECT_NEAR(e.low, 3.009724, 1e-6);
    EXPECT_NEAR(e.high, 3.017454, 1e-6);
    Centre hc = centre('H', h.H_aperture, h.H_wg, h.wavelength, h.axial_length);
    EXPECT_NEAR(hc.low, 4.071667, 1e-6);
    EXPECT_NEAR(hc.high, 4.092196, 1e-6);
    EXPECT_EQ(d.err.str(), "");
}

TEST(PhaseCenter, MessagesOnTheErrorStream)
{
    struct Case {
        const char* what;
        double length, H_aperture, E_aperture;
        double E_centre, H_centre;
        const char* message;
    } cases[] = {
        // The optimum 10 dB horn: low-bound E value above the high-bound one.
        {"10 dB", 2.31321334335738, 42.7471639164439, 31.66490452249096, 0.446065, 0.471840,
         " \n\nERROR: BUG in E_Phase_Center function\n\n"},
        // 30 mm E mouth on a 40 mm flare: spread 0.0105 over a centre of 0.089.
        {"30/40", 40, 60, 30, 0.089095, 0.613646,
         " \n\nEXCESSIVE ERROR in E_Phase_Center function \n\n"},
        {"both", 10, 200, 200, 10.165201, 3.789783,
         " \n\nERROR: BUG in E_Phase_Center function\n\n"
         " \n\nERROR: BUG in H_Phase_Center function\n\n"},
    };
    for (const Case& k : cases) {
        Horn h = wr90_horn(k.length, k.H_aperture, k.E_aperture);
        Dialogue d;
        h.horn_phasecenters();
        EXPECT_NEAR(h.E_phase_center, k.E_centre, 1e-6) << k.what;
        EXPECT_NEAR(h.H_phase_center, k.H_centre, 1e-6) << k.what;
        EXPECT_EQ(d.err.str(), k.message) << k.what;
        EXPECT_EQ(d.out.str(), "") << k.what;
    }
    // The bounds behind the 30/40 message: their spread is about 12 % of the centre, while the 0.5
    // % of the 20 dB horn's H plane passes without one.
    Centre e = centre('E', 30, 10.16, wr90_horn().wavelength, 40);
    EXPECT_NEAR(e.low, 0.083861, 1e-6);
    EXPECT_NEAR(e.high, 0.094328, 1e-6);
}

TEST(PhaseCenter, ArgumentsAreNarrowedToSinglePrecision)
{
    // 1e-9 mm more aperture is lost in single precision.
    Dialogue d;
    double wl = wr90_horn().wavelength;
    // Floats near 100 lie about 7.6e-6 apart, so both apertures become the same float and the
    // results must be equal to the last bit.
    EXPECT_EQ(Phase_center('E', 100.13321552694133 + 1e-9, 10.16, wl, 150.35886516388183),
              Phase_center('E', 100.13321552694133, 10.16, wl, 150.35886516388183));
}

TEST(PhaseCenter, WaveguideBeyondSinglePrecisionGivesTheMouthWithTheMessage)
{
    Horn h = wr90_horn(150, 135, 100);
    // Far past the largest float, about 3.4e38. Only the E plane may suffer: its centre falls back
    // to 0, and the H centre stays near 4.
    h.E_wg = -1e308;
    Dialogue d;
    h.horn_phasecenters();
    EXPECT_EQ(h.E_phase_center, 0.0);
    EXPECT_NEAR(h.H_phase_center, 4.0, 0.2);
    EXPECT_EQ(d.err.str(), " \n\nERROR: BUG in E_Phase_Center function\n\n");
}

// Single precision cannot hold the lengths of a horn at 1e300 MHz (or at
// 1e-290 MHz); the centres, which depend on lengths in wavelengths only,
// stay those of the same horn at 10368 MHz.
TEST(PhaseCenter, FarOutOfBandScaleGivesTheSameCentres)
{
    // As floats, lengths at the first scale would vanish to zero and those at the second would
    // overflow. The tolerance is ten times that of the unscaled horn.
    for (double scale : {1e-300, 1e295}) {
        Horn h = scaled(wr90_20dB_horn(), scale);
        Dialogue d;
        h.horn_phasecenters();
        EXPECT_NEAR(h.E_phase_center, 3.013585, 1e-5) << scale;
        EXPECT_NEAR(h.H_phase_center, 4.081909, 1e-5) << scale;
        EXPECT_EQ(d.err.str(), "");
    }
}

TEST(PhaseCenter, NoSlantLengthGivesTheMouth)
{
    // With no length and an H mouth as wide as the guide, the H slant is exactly 0. The E slant is
    // still (30 - 10.16) / 2 = 9.92 mm, so that centre need only be finite.
    Horn h = wr90_horn(0, 22.86, 30);
    Dialogue d;
    h.horn_phasecenters();
    EXPECT_EQ(h.H_phase_center, 0.0);
    EXPECT_TRUE(std::isfinite(h.E_phase_center));
}
