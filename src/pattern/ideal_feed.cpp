/*
 * Fills a feed pattern from two principal cuts; the formula feeds sample one function and pass it
 * as both cuts.
 */
#include "pattern/ideal_feed.h"
#include "antenna/exact_pi.h"

#include <cmath>
#include <utility>

FeedPattern two_cut_feed(double wavelength, std::vector<Complex> E, std::vector<Complex> H)
{
    constexpr double half_turn = exact_pi;
    FeedPattern p;
    p.wavelength = wavelength;
    // Integer division undoes 2 * steps_90 + 1, so 721 samples give 360; the size is read before E
    // is moved from.
    p.steps_90 = static_cast<int>(E.size() / 2);
    std::size_t n = E.size();
    p.E = std::move(E);
    p.H = std::move(H);
    p.D45.resize(n);
    p.co_ring.resize(n);
    p.power_ring.resize(n);
    for (std::size_t i = 0; i < n; ++i) {
        double power = std::norm(p.E[i]) + std::norm(p.H[i]);
        p.co_ring[i] = half_turn * (p.E[i] + p.H[i]);
        p.power_ring[i] = half_turn * power;
        // At phi = 45 degrees sin^2 and cos^2 are both 1/2.
        p.D45[i] = 0.5 * power;
    }
    return p;
}

FeedPattern symmetric_feed(double wavelength, const std::function<Complex(double theta)>& field)
{
    FeedPattern grid;
    grid.steps_90 = 360;
    std::vector<Complex> F(2 * static_cast<std::size_t>(grid.steps_90) + 1);
    for (std::size_t i = 0; i < F.size(); ++i)
        F[i] = field(grid.theta(i));
    return two_cut_feed(wavelength, F, F);
}

FeedPattern cos_q_feed(double q, double wavelength)
{
    return symmetric_feed(wavelength, [q](double theta) {
        // Past 90 degrees the cosine is negative, and std::pow would give NaN for a fractional q.
        return theta < exact_pi / 2 ? std::pow(std::cos(theta), q) : 0.0;
    });
}
