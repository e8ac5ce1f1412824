/*
 * Checks the Fresnel approximations against fixed outputs, then against tabulated integrals that
 * the returned bounds must enclose, and last through the auxiliary functions f and g. fresnel_cos
 * and fresnel_sin return the value and fill lo and hi, so the bounds are read right after the
 * call.
 */
#include "horn/fresnel.h"

#include <gtest/gtest.h>

#include <cmath>

TEST(Fresnel, ValuesAndBoundsAtZeroAndOne)
{
    struct Case {
        double z;
        double C, S;  // the approximation at z
    } cases[] = {
        {0.0, 0.0, 0.0},
        {1.0, 0.779292343, 0.438665358},
        {-1.0, -0.779292343, -0.438665358},
    };
    for (const Case& c : cases) {
        double lo, hi;
        EXPECT_NEAR(fresnel_cos(c.z, lo, hi), c.C, 1e-9) << c.z;
        // Low bound below and high bound above, 0.002 away, on both sides of 0.
        EXPECT_NEAR(lo, c.C - 0.002, 1e-9) << c.z;
        EXPECT_NEAR(hi, c.C + 0.002, 1e-9) << c.z;
        // This call overwrites lo and hi, so the cosine bounds have to be checked before it.
        EXPECT_NEAR(fresnel_sin(c.z, lo, hi), c.S, 1e-9) << c.z;
        EXPECT_NEAR(lo, c.S - 0.002, 1e-9) << c.z;
        EXPECT_NEAR(hi, c.S + 0.002, 1e-9) << c.z;
    }
}

// The bounds must enclose the true integrals (tabulated values).
TEST(Fresnel, BoundsEncloseTheTrueIntegrals)
{
    struct Case {
        double z, C, S;
    } cases[] = {
        {0.5, 0.4923442259, 0.0647324328}, {1.0, 0.7798934004, 0.4382591474},
        {1.5, 0.4452611605, 0.6975049600}, {2.0, 0.4882534061, 0.3434156784},
        {3.0, 0.6057207893, 0.4963129990}, {-2.0, -0.4882534061, -0.3434156784},
    };
    for (const Case& c : cases) {
        double lo, hi;
        double C = fresnel_cos(c.z, lo, hi);
        EXPECT_NEAR(C, c.C, 0.002) << c.z;
        EXPECT_LE(lo, c.C) << c.z;
        EXPECT_GE(hi, c.C) << c.z;
        double S = fresnel_sin(c.z, lo, hi);
        EXPECT_NEAR(S, c.S, 0.002) << c.z;
        EXPECT_LE(lo, c.S) << c.z;
        EXPECT_GE(hi, c.S) << c.z;
    }
}

TEST(Fresnel, AuxiliaryFunctionsAndFullPrecisionPi)
{
    EXPECT_EQ(fresnel_f(0), 0.5);
    EXPECT_EQ(fresnel_g(0), 0.5);
    // These agree with the first test: at z = 1, C is 0.5 + f(1) = 0.779292 and S is 0.5 - g(1) =
    // 0.438665.
    EXPECT_NEAR(fresnel_f(1), 1.926 / 6.896, 1e-15);
    EXPECT_NEAR(fresnel_g(1), 1 / 16.304, 1e-15);
    EXPECT_EQ(exact_pi, std::atan2(0.0, -1.0));
    EXPECT_EQ(Pi2, 1.5707963267948966);
}
