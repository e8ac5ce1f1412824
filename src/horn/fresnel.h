// Fresnel integrals C(z) and S(z) from the rational approximations of the
// auxiliary functions f and g (absolute error at most 0.002 each). Each
// integral comes with a low and a high bound drawn from that error.
// Pure computation, no console.
#pragma once

// Pi and Pi/2 at full double precision (the double nearest pi, as
// atan2(0, -1) gives it), not the seven-decimal `pi` of the rest of the
// program: the phase centres rest on these.
inline constexpr double Pi = 3.141592653589793;
inline constexpr double Pi2 = Pi / 2.0;

// Auxiliary functions for z >= 0.
double fresnel_f(double z);
double fresnel_g(double z);

// C(z) and S(z); `low` and `high` receive the bounds.
double fresnel_cos(double z, double& low, double& high);
double fresnel_sin(double z, double& low, double& high);
