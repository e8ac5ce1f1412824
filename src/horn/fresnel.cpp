#include "horn/fresnel.h"

#include <algorithm>
#include <cmath>

// Set at start-up as well, so that a phase centre computed before any
// Fresnel call still sees the right value.
double Pi = std::atan2(0.0, -1.0);
double Pi2 = Pi / 2.0;
std::int16_t lib_init = 1;

namespace {

// Error bound of the approximations of f and g.
constexpr double err_fg = 0.002;

}  // namespace

void fresnel_init()
{
    Pi = std::atan2(0.0, -1.0);
    Pi2 = Pi / 2.0;
    lib_init = 0;
}

double fresnel_f(double z)
{
    return (1 + 0.926 * z) / (2 + 1.792 * z + 3.104 * z * z);
}

double fresnel_g(double z)
{
    return 1 / (2 + 4.142 * z + 3.492 * z * z + 6.67 * z * z * z);
}

// C is odd: the bounds of a negative argument are those of its magnitude,
// negated and swapped.
double fresnel_cos(double z, double& low, double& high)
{
    if (lib_init != 0)
        fresnel_init();
    double sign = 1;
    if (z < 0) {
        z = -z;
        sign = -1;
    }
    double x = Pi2 * z * z;
    double f = fresnel_f(z);
    double g = fresnel_g(z);
    double c = std::cos(x);
    double s = std::sin(x);
    double value = 0.5 + f * s - g * c;
    double fs1 = (f + err_fg) * s;
    double fs2 = (f - err_fg) * s;
    double gc1 = (g + err_fg) * c;
    double gc2 = (g - err_fg) * c;
    if (sign > 0) {
        low = 0.5 + std::min(fs1, fs2) - std::max(gc1, gc2);
        high = 0.5 + std::max(fs1, fs2) - std::min(gc1, gc2);
    } else {
        low = -(0.5 + std::max(fs1, fs2) - std::min(gc1, gc2));
        high = -(0.5 + std::min(fs1, fs2) - std::max(gc1, gc2));
    }
    return value * sign;
}

double fresnel_sin(double z, double& low, double& high)
{
    if (lib_init != 0)
        fresnel_init();
    double sign = 1;
    if (z < 0) {
        z = -z;
        sign = -1;
    }
    double x = Pi2 * z * z;
    double f = fresnel_f(z);
    double g = fresnel_g(z);
    double c = std::cos(x);
    double s = std::sin(x);
    double value = 0.5 - f * c - g * s;
    double fc1 = (f + err_fg) * c;
    double fc2 = (f - err_fg) * c;
    double gs1 = (g + err_fg) * s;
    double gs2 = (g - err_fg) * s;
    if (sign > 0) {
        low = 0.5 - std::max(fc1, fc2) - std::max(gs1, gs2);
        high = 0.5 - std::min(fc1, fc2) - std::min(gs1, gs2);
    } else {
        low = -(0.5 - std::min(fc1, fc2) - std::min(gs1, gs2));
        high = -(0.5 - std::max(fc1, fc2) - std::max(gs1, gs2));
    }
    return value * sign;
}
