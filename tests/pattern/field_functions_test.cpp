// The far-field functions against independent values: the Fresnel integrals
// against Simpson's rule on their integrands and, for their error bound,
// against a long-double quadrature, the Bessel functions against
// the standard library's, the Gauss-Legendre rule against polynomials it
// must integrate exactly.
#include "pattern/field_functions.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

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

// The 10-point Gauss-Legendre rule on [-1, 1] in long double, by Newton's
// method on P10.
struct LongRule {
    long double x[10], w[10];
    LongRule()
    {
        const long double pi = 3.141592653589793238462643383279502884L;
        for (int i = 0; i < 10; ++i) {
            long double z = std::cos(pi * (i + 0.75L) / 10.5L), dp = 0;
            for (int iter = 0; iter < 50; ++iter) {
                long double p0 = 1, p1 = 0;
                for (int j = 0; j < 10; ++j) {
                    long double p2 = p1;
                    p1 = p0;
                    p0 = ((2 * j + 1) * z * p1 - j * p2) / (j + 1);
                }
                dp = 10 * (z * p0 - p1) / (z * z - 1);
                z -= p0 / dp;
            }
            x[i] = z;
            w[i] = 2 / ((1 - z * z) * dp * dp);
        }
    }
};

// C(z) + j S(z) for z = 0, step, 2 step, ... up to `to`, each from the one
// before and the integral between them in long double, on panels short
// enough that the phase turns by under a quarter radian in each.
std::vector<std::complex<long double>> long_fresnel(double step, double to)
{
    const long double pi = 3.141592653589793238462643383279502884L;
    static const LongRule rule;
    std::vector<std::complex<long double>> out{0};
    std::complex<long double> sum = 0;
    for (long double lo = 0; lo + step / 2 < to; lo += step) {
        long double hi = lo + step;
        int panels = 1 + static_cast<int>(pi * hi * step / 0.25L);
        long double h = step / panels;
        for (int p = 0; p < panels; ++p) {
            long double mid = lo + (p + 0.5L) * h;
            for (int i = 0; i < 10; ++i) {
                long double t = mid + 0.5L * h * rule.x[i];
                long double x = pi * t * t / 2;
                sum += 0.5L * h * rule.w[i] * std::complex<long double>(std::cos(x), std::sin(x));
            }
        }
        out.push_back(sum);
    }
    return out;
}

// The bound the header states: a few units in the last place of 1/2, and
// far out the rounding of the phase pi z^2 / 2 to double, which moves C
// and S by up to about z 1e-16.
TEST(Fresnel, ErrorBoundAgainstALongDoubleQuadrature)
{
    const double step = 1.0 / 1024;
    const double to = 40;
    std::vector<std::complex<long double>> want = long_fresnel(step, to);
    for (std::size_t i = 1; i < want.size(); ++i) {
        double z = static_cast<double>(i) * step;
        std::complex<double> got = fresnel_cs(z);
        double err = static_cast<double>(std::max(std::abs(got.real() - want[i].real()),
                                                  std::abs(got.imag() - want[i].imag())));
        ASSERT_LE(err, 4e-16 + 1.2e-16 * z) << "z = " << z;
    }
    // Near 0 the series holds its relative precision: C = z, S = pi z^3 / 6
    // and their next terms.
    for (double z : {1e-100, 1e-12, 1e-5, 0.01}) {
        std::complex<double> got = fresnel_cs(z);
        EXPECT_NEAR(got.real() / z, 1 - std::pow(M_PI * z * z / 2, 2) / 10, 1e-15) << z;
        EXPECT_NEAR(got.imag() / (M_PI * z * z * z / 6), 1 - std::pow(M_PI * z * z / 2, 2) / 14, 1e-15) << z;
    }
    // Beyond the quadrature's reach both still tend to 1/2 with f and g's
    // leading terms, 1 / (pi z) and 1 / (pi^2 z^3).
    for (double z : {123.456, 4096.1, 1e6 + 0.3}) {
        std::complex<double> got = fresnel_cs(z);
        double x = 0.5 * (M_PI * z * z);
        double f = (1 - 3 / std::pow(M_PI * z * z, 2)) / (M_PI * z), g = 1 / (M_PI * M_PI * z * z * z);
        EXPECT_NEAR(got.real(), 0.5 + f * std::sin(x) - g * std::cos(x), 3e-16) << z;
        EXPECT_NEAR(got.imag(), 0.5 - f * std::cos(x) - g * std::sin(x), 3e-16) << z;
    }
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

// The far field's own cosine and sine against the library's in long double,
// over the phases the apertures take and past the reduction's limit.
TEST(Turn, CosineAndSineWithinTheirBound)
{
    for (double x = -2000; x < 2000; x += 0.0731) {
        Turn t = turn_of(x);
        long double c = std::cos(static_cast<long double>(x)), s = std::sin(static_cast<long double>(x));
        EXPECT_LE(std::fabs(t.cos - c), 2.3e-16) << x;
        EXPECT_LE(std::fabs(t.sin - s), 2.3e-16) << x;
    }
    for (double x : {0.0, 1e-300, 999999.9, 1e6, 3e7, -1e12}) {
        Turn t = turn_of(x);
        EXPECT_NEAR(t.cos, std::cos(static_cast<long double>(x)), 2.3e-16) << x;
        EXPECT_NEAR(t.sin, std::sin(static_cast<long double>(x)), 2.3e-16) << x;
    }
    EXPECT_TRUE(std::isnan(turn_of(NAN).cos));
}
