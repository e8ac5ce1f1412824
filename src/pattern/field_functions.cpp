#include "pattern/field_functions.h"
#include "antenna/exact_pi.h"
#include "pattern/fresnel_coefficients.h"

#include <cmath>

Turn turn_of(double x)
{
    // pi/2 in three parts, the first two of 33 bits, so that n times each
    // is exact for |n| below 2^20 (Cody and Waite's reduction).
    constexpr double half_pi_1 = 1.5707963267341256, half_pi_2 = 6.077100506303966e-11,
                     half_pi_3 = 2.0222662487959506e-21;
    constexpr double two_over_pi = 0.6366197723675814;
    if (!(std::fabs(x) < 1e6))
        return {std::cos(x), std::sin(x)};
    // The nearest whole number of quarter turns, by the rounding of a sum
    // that leaves no fraction.
    constexpr double shifter = 6755399441055744.0;  // 1.5 * 2^52
    double n = (x * two_over_pi + shifter) - shifter;
    double r = ((x - n * half_pi_1) - n * half_pi_2) - n * half_pi_3;
    // Taylor series on |r| <= pi/4, to r^17 and r^16, each summed by
    // Estrin's scheme in z = r^2 (short chains, the phase is needed at once).
    double z = r * r, z2 = z * z, z4 = z2 * z2;
    double sin_tail = ((-1.0 / 6 + z * (1.0 / 120)) + z2 * (-1.0 / 5040 + z * (1.0 / 362880)))
                      + z4 * ((-1.0 / 39916800 + z * (1.0 / 6227020800))
                              + z2 * (-1.0 / 1307674368000 + z * (1.0 / 355687428096000)));
    double cos_tail = ((1.0 / 24 + z * (-1.0 / 720)) + z2 * (1.0 / 40320 + z * (-1.0 / 3628800)))
                      + z4 * ((1.0 / 479001600 + z * (-1.0 / 87178291200)) + z2 * (1.0 / 20922789888000));
    double sin_r = r + r * z * sin_tail;
    double cos_r = 1 - 0.5 * z + z2 * cos_tail;
    // The quarter turns without a branch (they come in no order): the
    // pair swapped on odd ones, each sign from the quadrant.
    constexpr double cos_sign[] = {1, -1, -1, 1}, sin_sign[] = {1, 1, -1, -1};
    auto quadrant = static_cast<std::size_t>(static_cast<long long>(n) & 3);
    const double both[] = {cos_r, sin_r};
    std::size_t odd = quadrant & 1;
    return {both[odd] * cos_sign[quadrant], both[odd ^ 1] * sin_sign[quadrant]};
}

namespace {

// C + jS for a >= 0. Near 0 the power series (Abramowitz and Stegun 7.3.11,
// 7.3.13), whose terms stay small up to a = 1.5, so that nothing cancels;
// beyond it the auxiliary functions f and g (7.3.5 to 7.3.10), smooth and
// without the oscillation:
//   C + jS = (1 + j)/2 - (g + j f) exp(j pi a^2 / 2),
// each a polynomial pair of fresnel_coefficients.h on a piece of the axis.
std::complex<double> fresnel_positive(double a)
{
    namespace fc = fresnel_coefficients;
    constexpr int last = sizeof fc::pieces / sizeof fc::pieces[0] - 1;
    const int at = fc::piece_of(a);
    const fc::Piece& piece = fc::pieces[at];
    double inv = 1 / a;
    double v = at == 0 ? a * a * (a * a) : at == last ? inv * inv * (inv * inv) : inv;
    double p, q;
    fc::sum_pair(piece.pair, v * piece.scale + piece.shift, p, q);
    if (at == 0)
        return {a * p, a * a * a * q};
    double f = p * inv;
    double g = q * inv * inv * inv;
    // The phase as pi a^2 / 2 rounded to double: far out its rounding, not
    // f and g, sets the error.
    Turn turn = turn_of(0.5 * (exact_pi * a * a));
    return {0.5 + f * turn.sin - g * turn.cos, 0.5 - f * turn.cos - g * turn.sin};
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
    return f0 * turn_of(t0).cos / std::sqrt(x);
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
    return f1 * turn_of(t1).cos / std::sqrt(x);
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
