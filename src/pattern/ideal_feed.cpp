#include "pattern/ideal_feed.h"
#include "antenna/exact_pi.h"

#include <cmath>

FeedPattern symmetric_feed(double wavelength, const std::function<Complex(double theta)>& field)
{
    FeedPattern p;
    p.wavelength = wavelength;
    p.steps_90 = 360;
    std::size_t n = 2 * static_cast<std::size_t>(p.steps_90) + 1;
    p.E.resize(n);
    p.H.resize(n);
    p.D45.resize(n);
    p.co_ring.resize(n);
    p.power_ring.resize(n);
    for (std::size_t i = 0; i < n; ++i) {
        Complex F = field(p.theta(i));
        p.E[i] = p.H[i] = F;
        p.D45[i] = std::norm(F);
        p.co_ring[i] = 2 * exact_pi * F;
        p.power_ring[i] = 2 * exact_pi * std::norm(F);
    }
    return p;
}

FeedPattern cos_q_feed(double q, double wavelength)
{
    return symmetric_feed(wavelength, [q](double theta) {
        return theta < exact_pi / 2 ? std::pow(std::cos(theta), q) : 0.0;
    });
}
