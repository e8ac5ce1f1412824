// The dish integrals on ideal feeds whose efficiencies have closed forms,
// and the classic optimum edge taper near 10 to 11 dB.
#include "pattern/dish_efficiency.h"

#include "dish/dish.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// A feed whose power pattern is cos^q(psi) in the forward half-space and 0
// behind, the same in every plane and without cross-polar field.
FeedPattern cos_q_feed(double q)
{
    FeedPattern p;
    p.wavelength = 1;
    p.steps_90 = 360;
    std::size_t n = 2 * 360 + 1;
    p.E.resize(n);
    p.H.resize(n);
    p.D45.resize(n);
    p.co_ring.resize(n);
    p.power_ring.resize(n);
    for (std::size_t i = 0; i < n; ++i) {
        double psi = p.theta(i);
        double field = psi < M_PI / 2 ? std::pow(std::cos(psi), q / 2) : 0.0;
        p.E[i] = p.H[i] = field;
        p.D45[i] = field * field;
        p.co_ring[i] = 2 * M_PI * field;
        p.power_ring[i] = 2 * M_PI * field * field;
    }
    return p;
}

// For a power pattern cos^(2m) (Silver 12.5; Balanis eq. 15-52 with
// G_f = 2(2m + 1) cos^(2m)): spillover 1 - cos^(2m+1) psi0, and with
// u = cos psi, tan(psi/2) dpsi = -du / (1 + u) u^0... so that
//   aperture = 2 (2m + 1) cot^2(psi0/2) [int from cos psi0 to 1 of u^m / (1 + u) du]^2,
// the integral by polynomial division: u^m / (1 + u) = sum of (-1)^(m-1-j) u^j
// for j < m, plus (-1)^m / (1 + u).
double closed_aperture(int m, double psi0)
{
    double c0 = std::cos(psi0);
    double integral = std::pow(-1.0, m) * std::log(2 / (1 + c0));
    for (int j = 0; j < m; ++j)
        integral += std::pow(-1.0, m - 1 - j) * (1 - std::pow(c0, j + 1)) / (j + 1);
    double cot = 1 / std::tan(psi0 / 2);
    return 2 * (2 * m + 1) * cot * cot * integral * integral;
}

TEST(DishEfficiency, CosQFeedHasTheClosedFormEfficiencies)
{
    for (int m : {1, 2, 4}) {
        DishEfficiency dish(cos_q_feed(2 * m), 0);
        for (double fd : {0.25, 0.3, 0.45, 0.6, 1.0, 1.2}) {
            double psi0 = edge_angle(fd);
            DishIllumination d = dish.at(fd);
            EXPECT_NEAR(d.spillover, 1 - std::pow(std::cos(psi0), 2 * m + 1), 2e-5) << m << " " << fd;
            EXPECT_NEAR(d.aperture, closed_aperture(m, psi0), 2e-5) << m << " " << fd;
        }
    }
    // Balanis' own form for cos^2: 24 {sin^2(psi0/2) + ln cos(psi0/2)}^2 cot^2(psi0/2).
    double psi0 = edge_angle(0.4);
    double s = std::sin(psi0 / 2), c = std::cos(psi0 / 2);
    EXPECT_NEAR(closed_aperture(1, psi0), 24 * std::pow(s * s + std::log(c), 2) * (c * c) / (s * s), 1e-12);
}

// Whatever the feed's beamwidth, the best dish has about 10 to 11 dB of
// edge illumination, space attenuation included, and about 80 % efficiency.
TEST(DishEfficiency, OptimumEdgeTaperIsNear10To11dB)
{
    for (double q : {2.0, 4.0, 6.0, 10.0, 16.0}) {
        FeedPattern feed = cos_q_feed(q);
        DishEfficiency dish(feed, 0);
        BestFocus best = best_f_over_D(dish, 0.2, 2.0);
        double psi0 = best.dish.edge_angle;
        double taper = -10 * q * std::log10(std::cos(psi0)) + space_attenuation_dB(psi0);
        EXPECT_GT(taper, 10.0) << q;
        EXPECT_LT(taper, 11.5) << q;
        EXPECT_GT(best.dish.aperture, 0.80) << q;
        EXPECT_LT(best.dish.aperture, 0.84) << q;
    }
}

// The rim's angle and space attenuation agree with the dish task's own.
TEST(DishEfficiency, EdgeGeometryAgreesWithTheDishTask)
{
    for (double fd : {0.25, 0.35, 0.45, 0.6, 1.2}) {
        FeedIllumination f = feed_illumination(fd, 600 * fd);
        EXPECT_NEAR(2 * edge_angle(fd), f.feedangle, 1e-12) << fd;
        EXPECT_NEAR(space_attenuation_dB(edge_angle(fd)), f.Space_attn, 1e-9) << fd;
    }
}

}  // namespace

// The focus search's integrals are the dish's own, to the last bit, with
// the rim anywhere from near the axis to beyond the last sample.
TEST(FocusSweep, EqualsTheDishsIntegralsBitForBit)
{
    ConeDimensions cone;
    cone.wavelength = 28.9;
    cone.guide_dia = 20.2;
    cone.mouth_dia = 80;
    cone.axial_length = 120;
    FeedPattern p = sample_pattern(ConeAperture(cone), cone.wavelength);
    FocusSweep sweep(p);
    for (double focus : {-31.0, -2.5, 0.0, 0.7, 12.25})
        for (double fd : {0.0, 0.01, 0.25, 0.38, 0.6, 1.5, 3.0}) {
            DishIllumination want = DishEfficiency(p, focus).at(fd);
            DishIllumination got = sweep.at(focus, fd);
            EXPECT_EQ(got.edge_angle, want.edge_angle) << focus << " " << fd;
            EXPECT_EQ(got.spillover, want.spillover) << focus << " " << fd;
            EXPECT_EQ(got.aperture, want.aperture) << focus << " " << fd;
        }
}
