// The mathematical functions of the aperture far fields, at double precision:
// Fresnel integrals, Bessel functions of the first kind, and Gauss-Legendre
// nodes. Pure computation. The horn module's own Fresnel approximation
// (absolute error 0.002) is enough for gains and phase centres but not for
// patterns 40 dB down, hence these.
#pragma once

#include <complex>
#include <vector>

// C(z) + j S(z), the Fresnel integrals of argument z (any sign), with
// C(z) = integral from 0 to z of cos(pi t^2 / 2) dt and S likewise with sin;
// from a power series and fitted polynomials, a few hundred instructions a
// call. Absolute error below 4e-16 + 1.2e-16 |z|, the second term the
// rounding of the phase pi z^2 / 2 to double; near 0 the relative error
// stays near 1e-16.
std::complex<double> fresnel_cs(double z);

// cos x and sin x together, absolute error below 2.3e-16: below |x| = 1e6
// reduced to a quarter turn and summed as series of its own (a third of
// the library's instructions), beyond that by the library. For the phases
// of the far fields, sampled millions of times.
struct Turn {
    double cos, sin;
};
Turn turn_of(double x);

// J0(x), J1(x) and J2(x) for x >= 0; absolute error below 1e-7.
double bessel_j0(double x);
double bessel_j1(double x);
// J0 and J2 together, the pair the circular apertures need.
void bessel_j0_j2(double x, double& j0, double& j2);

// Abscissas and weights of the n-point Gauss-Legendre rule on [lo, hi].
struct GaussRule {
    std::vector<double> x;
    std::vector<double> w;
};
GaussRule gauss_legendre(int n, double lo, double hi);
