// Fresnel integrals C(z) and S(z) from the rational approximations of the
// auxiliary functions f and g (absolute error at most 0.002 each). Each
// integral comes with a low and a high bound drawn from that error.
// Pure computation, no console.
#pragma once

#include <cstdint>

// Pi and Pi/2 at full double precision, not the seven-decimal `pi` of the
// rest of the program: the phase centres rest on these.
extern double Pi;
extern double Pi2;

// Set while the next Fresnel evaluation must first run fresnel_init.
extern std::int16_t lib_init;
void fresnel_init();

// Auxiliary functions for z >= 0.
double fresnel_f(double z);
double fresnel_g(double z);

// C(z) and S(z); `low` and `high` receive the bounds.
double fresnel_cos(double z, double& low, double& high);
double fresnel_sin(double z, double& low, double& high);
