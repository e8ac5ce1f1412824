// The far-field functions against independent values: the Fresnel integrals
// against Simpson's rule on their integrands, the Bessel functions against
// the standard library's, the Gauss-Legendre rule against polynomials it
// must integrate exactly.
#include "pattern/field_functions.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// C(z) + j S(z) by Simpson's rule with n intervals.
std::complex<double> simpson_fresnel(double z, int n)
{
    double h = z / n;
    std::complex<double> sum = 0;
    for (int i = 0; i <= n; ++i) {
        double t = i * h;
        double w = (i == 0 || i == n) ? 1 : (i % 2 ? 4 : 2);
        sum += w * std::polar(1.0, M_PI * t * t / 2);
    }
    return sum * (h / 3);
}

TEST(Fresnel, AgreesWithSimpsonOnBothSidesOfTheSeriesLimit)
{
    for (double z : {0.05, 0.5, 1.0, 1.4999, 1.5001, 2.0, 3.7, 6.0, 12.0}) {
        std::complex<double> want = simpson_fresnel(z, 200000);
        std::complex<double> got = fresnel_cs(z);
        EXPECT_NEAR(got.real(), want.real(), 1e-11) << z;
        EXPECT_NEAR(got.imag(), want.imag(), 1e-11) << z;
        EXPECT_EQ(fresnel_cs(-z), -got) << "odd in z";
    }
    EXPECT_EQ(fresnel_cs(0.0), std::complex<double>(0, 0));
    // Far out both tend to 1/2, C like 1/2 + sin(pi z^2/2) / (pi z).
    double z = 1000.5;
    EXPECT_NEAR(fresnel_cs(z).real(), 0.5 + std::sin(M_PI * z * z / 2) / (M_PI * z), 1e-9);
    EXPECT_NEAR(fresnel_cs(z).imag(), 0.5 - std::cos(M_PI * z * z / 2) / (M_PI * z), 1e-9);
}

TEST(Bessel, AgreesWithTheStandardLibrary)
{
    for (double x = 0; x < 80; x += 0.013) {
        double j0, j2;
        bessel_j0_j2(x, j0, j2);
        EXPECT_NEAR(j0, std::cyl_bessel_j(0.0, x), 1e-7) << x;
        EXPECT_NEAR(bessel_j0(x), j0, 0.0) << x;
        EXPECT_NEAR(bessel_j1(x), std::cyl_bessel_j(1.0, x), 1e-7) << x;
        EXPECT_NEAR(j2, std::cyl_bessel_j(2.0, x), 2e-7) << x;
    }
}

TEST(GaussLegendre, IntegratesPolynomialsOfDegree2nMinus1Exactly)
{
    for (int n : {1, 2, 7, 48}) {
        GaussRule r = gauss_legendre(n, -0.5, 2.0);
        for (int degree : {0, 1, 2 * n - 1}) {
            double sum = 0;
            for (std::size_t i = 0; i < r.x.size(); ++i)
                sum += r.w[i] * std::pow(r.x[i], degree);
            double want = (std::pow(2.0, degree + 1) - std::pow(-0.5, degree + 1)) / (degree + 1);
            EXPECT_NEAR(sum, want, 1e-12 * std::max(1.0, std::fabs(want))) << n << " " << degree;
        }
    }
    // Many nodes, for the large circular mouths: an integrand of 40 cycles.
    GaussRule r = gauss_legendre(301, -0.5, 2.0);
    double sum = 0;
    for (std::size_t i = 0; i < r.x.size(); ++i)
        sum += r.w[i] * std::cos(100 * r.x[i]);
    EXPECT_NEAR(sum, (std::sin(200.0) + std::sin(50.0)) / 100, 1e-13);
}

}  // namespace
