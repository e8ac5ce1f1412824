// The rings of a feed known by two cuts, against the phi integrals done
// numerically from the field itself.
#include "pattern/ideal_feed.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

// Feeds two made-up complex cuts to two_cut_feed and compares each theta sample's ring integrals
// and 45-degree power density with sums over a field whose E cut varies as sin phi and H cut as
// cos phi.
TEST(TwoCutFeed, RingsAreThePhiIntegralsOfTheCuts)
{
    // An odd count, 2m + 1, gives steps_90 = m: here 17 samples give 8.
    const std::size_t n = 2 * 8 + 1;
    std::vector<Complex> E(n), H(n);
    for (std::size_t i = 0; i < n; ++i) {
        E[i] = Complex(std::cos(0.1 * i), 0.3 - 0.05 * i);
        H[i] = Complex(0.7 - 0.02 * i, std::sin(0.2 * i));
    }
    FeedPattern p = two_cut_feed(30, E, H);
    ASSERT_EQ(p.steps_90, 8);
    ASSERT_EQ(p.size(), n);
    EXPECT_DOUBLE_EQ(p.wavelength, 30);
    // Equal steps over a full turn integrate sin^2 and cos^2 exactly but for rounding, hence the
    // 1e-12 tolerances.
    const int around = 720;
    const double pi = std::acos(-1.0);
    for (std::size_t i = 0; i < n; ++i) {
        Complex co = 0;
        double power = 0;
        for (int k = 0; k < around; ++k) {
            double phi = 2 * pi * k / around;
            Complex e_theta = E[i] * std::sin(phi), e_phi = H[i] * std::cos(phi);
            // Ludwig's third definition, co-polar along y.
            co += e_theta * std::sin(phi) + e_phi * std::cos(phi);
            power += std::norm(e_theta) + std::norm(e_phi);
        }
        // For i = 0, E = 1 + 0.3i and H = 0.7 give co = pi (1.7 + 0.3i).
        co *= 2 * pi / around;
        power *= 2 * pi / around;
        EXPECT_NEAR(std::abs(p.co_ring[i] - co), 0, 1e-12) << i;
        EXPECT_NEAR(p.power_ring[i], power, 1e-12) << i;
        Complex t45 = E[i] * std::sin(pi / 4), f45 = H[i] * std::cos(pi / 4);
        EXPECT_NEAR(p.D45[i], std::norm(t45) + std::norm(f45), 1e-12) << i;
    }
}
