#include "horn/fresnel.h"

#include <algorithm>
#include <cmath>

namespace {

// Error bound of the approximations of f and g.
constexpr double err_fg = 0.002;

}  // namespace

double fresnel_f(double z)
{
    return (1 + 0.926 * z) / (2 + 1.792 * z + 3.104 * z * z);
}

double fresnel_g(double z)
{
    return 1 / (2 + 4.142 * z + 3.492 * z * z + 6.67 * z * z * z);
}

namespace {

// What C and S share: the magnitude of the argument with its sign, the
// auxiliary functions f and g, and the cosine and sine of pi/2 z^2.
struct FresnelParts {
    double sign = 1;
    double f, g, c, s;
    explicit FresnelParts(double z)
    {
        if (z < 0) {
            z = -z;
            sign = -1;
        }
        double x = Pi2 * z * z;
        f = fresnel_f(z);
        g = fresnel_g(z);
        c = std::cos(x);
        s = std::sin(x);
    }
};

}  // namespace

// C is odd: the bounds of a negative argument are those of its magnitude,
// negated and swapped.
double fresnel_cos(double z, double& low, double& high)
{
    const FresnelParts p(z);
    const double sign = p.sign, f = p.f, g = p.g, c = p.c, s = p.s;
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
    const FresnelParts p(z);
    const double sign = p.sign, f = p.f, g = p.g, c = p.c, s = p.s;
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
