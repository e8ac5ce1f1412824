#include "pattern/field_functions.h"
#include "antenna/exact_pi.h"
#include "pattern/fresnel_coefficients.h"

#include <cmath>

namespace {

double polynomial(const double* c, std::size_t n, double t)
{
    double sum = c[n - 1];
    for (std::size_t i = n - 1; i-- > 0;)
        sum = sum * t + c[i];
    return sum;
}

template <std::size_t N>
double polynomial(const double (&c)[N], double t)
{
    return polynomial(c, N, t);
}

// C + jS for a >= 0. Near 0 the power series (Abramowitz and Stegun 7.3.11,
// 7.3.13), whose terms stay small up to a = 1.5, so that nothing cancels;
// beyond it the auxiliary functions f and g (7.3.5 to 7.3.10), smooth and
// without the oscillation:
//   C + jS = (1 + j)/2 - (g + j f) exp(j pi a^2 / 2),
// a f and a^3 g from the fitted polynomials of fresnel_coefficients.h.
std::complex<double> fresnel_positive(double a)
{
    namespace fc = fresnel_coefficients;
    if (a <= fc::series_end) {
        double a2 = a * a;
        double y = a2 * a2;
        return {a * polynomial(fc::series_P, y), a2 * a * polynomial(fc::series_Q, y)};
    }
    double inv = 1 / a;
    double af, a3g;
    if (a <= fc::piece0_to) {
        double t = inv * fc::piece0_scale + fc::piece0_shift;
        af = polynomial(fc::piece0_f, t);
        a3g = polynomial(fc::piece0_g, t);
    } else if (a <= fc::piece1_to) {
        double t = inv * fc::piece1_scale + fc::piece1_shift;
        af = polynomial(fc::piece1_f, t);
        a3g = polynomial(fc::piece1_g, t);
    } else {
        double inv2 = inv * inv;
        double t = inv2 * inv2 * fc::piece2_scale + fc::piece2_shift;
        af = polynomial(fc::piece2_f, t);
        a3g = polynomial(fc::piece2_g, t);
    }
    double f = af * inv;
    double g = a3g * inv * inv * inv;
    // The phase as pi a^2 / 2 rounded to double: far out its rounding, not
    // f and g, sets the error.
    double x = 0.5 * (exact_pi * a * a);
    double c = std::cos(x), s = std::sin(x);
    return {0.5 + f * s - g * c, 0.5 - f * c - g * s};
}

}  // namespace

std::complex<double> fresnel_cs(double z)
{
    std::complex<double> cs = fresnel_positive(std::fabs(z));
    // Both integrals are odd functions of z.
    return z < 0 ? -cs : cs;
}

// Polynomial approximations of Abramowitz and Stegun 9.4.1 to 9.4.6:
// below x = 3 a series in (x/3)^2, above it an amplitude and a phase in 3/x.
double bessel_j0(double x)
{
    if (x <= 3.0) {
        double y = (x / 3) * (x / 3);
        return 1
               + y * (-2.2499997
                      + y * (1.2656208 + y * (-0.3163866 + y * (0.0444479 + y * (-0.0039444 + y * 0.0002100)))));
    }
    double y = 3 / x;
    double f0 = 0.79788456
                + y * (-0.00000077
                       + y * (-0.00552740 + y * (-0.00009512 + y * (0.00137237 + y * (-0.00072805 + y * 0.00014476)))));
    double t0 = x - 0.78539816
                + y * (-0.04166397
                       + y * (-0.00003954 + y * (0.00262573 + y * (-0.00054125 + y * (-0.00029333 + y * 0.00013558)))));
    return f0 * std::cos(t0) / std::sqrt(x);
}

double bessel_j1(double x)
{
    if (x <= 3.0) {
        double y = (x / 3) * (x / 3);
        return x
               * (0.5
                  + y * (-0.56249985
                         + y * (0.21093573 + y * (-0.03954289 + y * (0.00443319 + y * (-0.00031761 + y * 0.00001109))))));
    }
    double y = 3 / x;
    double f1 = 0.79788456
                + y * (0.00000156
                       + y * (0.01659667 + y * (0.00017105 + y * (-0.00249511 + y * (0.00113653 + y * -0.00020033)))));
    double t1 = x - 2.35619449
                + y * (0.12499612
                       + y * (0.00005650 + y * (-0.00637879 + y * (0.00074348 + y * (0.00079824 + y * -0.00029166)))));
    return f1 * std::cos(t1) / std::sqrt(x);
}

void bessel_j0_j2(double x, double& j0, double& j2)
{
    j0 = bessel_j0(x);
    // J2 = 2 J1 / x - J0 loses digits to cancellation near 0, where the
    // series x^2/8 - x^4/96 + x^6/3072 is exact enough instead.
    if (x < 0.5) {
        double x2 = x * x;
        j2 = x2 / 8 * (1 - x2 / 12 * (1 - x2 / 32));
        return;
    }
    j2 = 2 * bessel_j1(x) / x - j0;
}

namespace {

// P_n(z) by the three-term recurrence, and its derivative from P_n and
// P_(n-1).
struct Legendre {
    double p, dp;
};
Legendre legendre(int n, double z)
{
    double p0 = 1, p1 = 0;
    for (int j = 0; j < n; ++j) {
        double p2 = p1;
        p1 = p0;
        p0 = ((2 * j + 1) * z * p1 - j * p2) / (j + 1);
    }
    return {p0, n * (z * p0 - p1) / (z * z - 1)};
}

}  // namespace

// Newton's method on the Legendre polynomial from the usual first guess of
// its k-th root (Abramowitz and Stegun 25.4.29; Numerical Recipes 4.5).
GaussRule gauss_legendre(int n, double lo, double hi)
{
    GaussRule r;
    r.x.resize(static_cast<std::size_t>(n));
    r.w.resize(static_cast<std::size_t>(n));
    double mid = 0.5 * (hi + lo);
    double half = 0.5 * (hi - lo);
    for (int i = 0; i < (n + 1) / 2; ++i) {
        double z = std::cos(exact_pi * (i + 0.75) / (n + 0.5));
        for (int iter = 0; iter < 100; ++iter) {
            Legendre l = legendre(n, z);
            double dz = l.p / l.dp;
            z -= dz;
            if (std::fabs(dz) < 1e-15)
                break;
        }
        // The derivative at the converged root, for the weight.
        double dp = legendre(n, z).dp;
        double w = 2 * half / ((1 - z * z) * dp * dp);
        auto lo_i = static_cast<std::size_t>(i);
        auto hi_i = static_cast<std::size_t>(n - 1 - i);
        r.x[lo_i] = mid - half * z;
        r.x[hi_i] = mid + half * z;
        r.w[lo_i] = w;
        r.w[hi_i] = w;
    }
    return r;
}
