/*
 * Integrates a sampled feed pattern once and then answers for any dish edge angle from the stored
 * running sums. The constructor turns the feed's rings into two integrands and accumulates them;
 * at_edge() looks up the sum at the sample before the rim and adds a partial step. best_f_over_D()
 * relies on this cheap lookup to try thousands of dishes.
 */
#include "pattern/dish_efficiency.h"
#include "antenna/exact_pi.h"

#include <algorithm>
#include <cmath>

// An f/D of 0.25 gives 2 atan(1), a rim at 90 degrees.
double edge_angle(double f_over_D) { return 2 * std::atan(1 / (4 * f_over_D)); }

// At 90 degrees the ratio is 2, or 6.02 dB; it grows without bound as the angle nears pi.
double space_attenuation_dB(double edge_angle) { return 20 * std::log10(2 / (1 + std::cos(edge_angle))); }

// The feed must hold at least one sample, since the last sum is read at the end. The feed itself
// is not kept.
DishEfficiency::DishEfficiency(const FeedPattern& feed, double focus_mm) : step_(feed.step())
{
    double k = 2 * exact_pi / feed.wavelength;
    std::size_t n = feed.size();
    power_.resize(n);
    co_.resize(n);
    for (std::size_t i = 0; i < n; ++i) {
        double psi = feed.theta(i);
        power_[i] = feed.power_ring[i] * std::sin(psi);
        // tan(psi/2) grows without bound towards pi; sin psi / (1 + cos psi)
        // is the same and finite at the last sample, where the field is 0.
        double t = i + 1 == n ? 0.0 : std::sin(psi) / (1 + std::cos(psi));
        co_[i] = feed.co_ring[i] * std::polar(t, k * focus_mm * std::cos(psi));
    }
    power_sum_.assign(n, 0.0);
    co_sum_.assign(n, 0.0);
    // Entry i holds the integral from the axis to sample i, so entry 0 stays zero.
    for (std::size_t i = 1; i < n; ++i) {
        power_sum_[i] = power_sum_[i - 1] + 0.5 * step_ * (power_[i - 1] + power_[i]);
        co_sum_[i] = co_sum_[i - 1] + 0.5 * step_ * (co_[i - 1] + co_[i]);
    }
    total_ = power_sum_.back();
}

DishIllumination DishEfficiency::at_edge(double psi0) const
{
    DishIllumination d;
    d.edge_angle = psi0;
    // Efficiencies stay 0 here; an angle of 0 would make the cotangent below infinite.
    if (!(total_ > 0) || !(psi0 > 0))
        return d;
    double x = psi0 / step_;
    auto i = static_cast<std::size_t>(std::floor(x));
    double power, part;
    Complex co;
    // At or past the last sample there is no right-hand neighbour to interpolate to, so the full
    // integral is used.
    if (i + 1 >= power_.size()) {
        power = power_sum_.back();
        co = co_sum_.back();
    } else {
        // For an angle of 10.25 steps, this is 0.25: the sum to sample 10 plus a trapezoid a
        // quarter step wide.
        part = x - static_cast<double>(i);
        double h = part * step_;
        double p_end = power_[i] + part * (power_[i + 1] - power_[i]);
        Complex c_end = co_[i] + part * (co_[i + 1] - co_[i]);
        power = power_sum_[i] + 0.5 * h * (power_[i] + p_end);
        co = co_sum_[i] + 0.5 * h * (co_[i] + c_end);
    }
    double cot = 1 / std::tan(psi0 / 2);
    d.spillover = power / total_;
    d.aperture = cot * cot / exact_pi * std::norm(co) / total_;
    return d;
}

BestFocus best_f_over_D(const DishEfficiency& dish, double lo, double hi)
{
    BestFocus best;
    // From 0.25 to 3 this is 2750 steps; the minimum of 1 avoids dividing by zero when lo equals
    // hi.
    const int steps = std::max(1, static_cast<int>(std::lround((hi - lo) * 1000)));
    for (int i = 0; i <= steps; ++i) {
        double fd = lo + (hi - lo) * i / steps;
        DishIllumination d = dish.at(fd);
        // The first trial always fills the result, and the strict comparison keeps the smallest
        // f/D among equals.
        if (i == 0 || d.aperture > best.dish.aperture) {
            best.f_over_D = fd;
            best.dish = d;
        }
    }
    return best;
}
