// Fresnel integrals C(z) and S(z) from the rational approximations of the
// auxiliary functions f and g (absolute error at most 0.002 each). Each
// integral comes with a low and a high bound drawn from that error.
// Pure computation, no console.
#pragma once

#include "antenna/exact_pi.h"

// Pi/2 at full double precision, not from the seven-decimal `pi` of the
// rest of the program: the phase centres rest on it.
inline constexpr double Pi2 = exact_pi / 2.0;

// Auxiliary functions for z >= 0.
double fresnel_f(double z);
double fresnel_g(double z);

// C(z) and S(z); `low` and `high` receive the bounds.
double fresnel_cos(double z, double& low, double& high);
double fresnel_sin(double z, double& low, double& high);
