/*
 * Sums a sampled feed pattern outwards from the axis by the trapezoidal rule and turns the sums at
 * a dish's rim into spillover and aperture efficiency. DishEfficiency fixes the focus, so its
 * constructor does all the summing and each rim angle costs one lookup. FocusSweep keeps what the
 * focus leaves unchanged and sums the field again on each call. Both finish in at_rim, and
 * best_f_over_D scans a DishEfficiency for the highest aperture efficiency.
 */
#include "pattern/dish_efficiency.h"
#include "antenna/exact_pi.h"

#include <algorithm>
#include <cmath>

double edge_angle(double f_over_D) { return 2 * std::atan(1 / (4 * f_over_D)); }

// At f/D 0.25 the edge angle is 2 atan(1), or 90 degrees, and the attenuation 20 log10(2), about
// 6.02 dB.
double space_attenuation_dB(double edge_angle) { return 20 * std::log10(2 / (1 + std::cos(edge_angle))); }

namespace {

// tan(psi/2) grows without bound towards pi; sin psi / (1 + cos psi) is the
// same and finite at the last sample, where the field is 0.
double tan_half(double psi, bool last) { return last ? 0.0 : std::sin(psi) / (1 + std::cos(psi)); }

// The efficiencies at the rim psi0 from the running sums: `co` and `co_sum`
// need hold only the samples out to the one after the rim (all of them
// when the rim lies at or beyond the last).
DishIllumination at_rim(double psi0, double step, const std::vector<double>& power,
                        const std::vector<double>& power_sum, double total, const Complex* co, const Complex* co_sum)
{
    DishIllumination d;
    d.edge_angle = psi0;
    // Written as negations so that NaN also ends here, with both efficiencies left at 0.
    if (!(total > 0) || !(psi0 > 0))
        return d;
    double x = psi0 / step;
    auto i = static_cast<std::size_t>(std::floor(x));
    double p, part;
    Complex c;
    // From the last sample on there is no next sample to interpolate towards, so the full sums
    // stand.
    if (i + 1 >= power.size()) {
        p = power_sum.back();
        c = co_sum[power.size() - 1];
    } else {
        part = x - static_cast<double>(i);
        double h = part * step;
        // With x = 10.25 the integrand is taken a quarter of the way from sample 10 to 11, and a
        // trapezoid a quarter step wide is added to the sum at 10.
        double p_end = power[i] + part * (power[i + 1] - power[i]);
        Complex c_end = co[i] + part * (co[i + 1] - co[i]);
        p = power_sum[i] + 0.5 * h * (power[i] + p_end);
        c = co_sum[i] + 0.5 * h * (co[i] + c_end);
    }
    double cot = 1 / std::tan(psi0 / 2);
    d.spillover = p / total;
    d.aperture = cot * cot / exact_pi * std::norm(c) / total;
    return d;
}

// The samples at_rim reads for a rim at psi0: to the one after it.
std::size_t samples_to_rim(double psi0, double step, std::size_t n)
{
    if (!(psi0 > 0) || !(psi0 / step < static_cast<double>(n)))
        return n;
    // A rim at 10.25 steps needs samples 0 to 11, hence 12; the cap covers a rim beyond the last
    // sample.
    return std::min(n, static_cast<std::size_t>(std::floor(psi0 / step)) + 2);
}

}  // namespace

// The feed must hold at least one sample, because back() is taken of the sums.
DishEfficiency::DishEfficiency(const FeedPattern& feed, double focus_mm) : step_(feed.step())
{
    double k = 2 * exact_pi / feed.wavelength;
    std::size_t n = feed.size();
    power_.resize(n);
    co_.resize(n);
    for (std::size_t i = 0; i < n; ++i) {
        double psi = feed.theta(i);
        power_[i] = feed.power_ring[i] * std::sin(psi);
        co_[i] = feed.co_ring[i] * std::polar(tan_half(psi, i + 1 == n), k * focus_mm * std::cos(psi));
    }
    power_sum_.assign(n, 0.0);
    co_sum_.assign(n, 0.0);
    for (std::size_t i = 1; i < n; ++i) {
        power_sum_[i] = power_sum_[i - 1] + 0.5 * step_ * (power_[i - 1] + power_[i]);
        co_sum_[i] = co_sum_[i - 1] + 0.5 * step_ * (co_[i - 1] + co_[i]);
    }
    total_ = power_sum_.back();
}

DishIllumination DishEfficiency::at_edge(double psi0) const
{
    return at_rim(psi0, step_, power_, power_sum_, total_, co_.data(), co_sum_.data());
}

// The co-polar ring is copied, so the feed need not outlive the sweep.
FocusSweep::FocusSweep(const FeedPattern& feed)
    : step_(feed.step()), k_(2 * exact_pi / feed.wavelength), co_ring_(feed.co_ring)
{
    std::size_t n = feed.size();
    power_.resize(n);
    tan_half_.resize(n);
    cos_.resize(n);
    for (std::size_t i = 0; i < n; ++i) {
        double psi = feed.theta(i);
        power_[i] = feed.power_ring[i] * std::sin(psi);
        tan_half_[i] = tan_half(psi, i + 1 == n);
        cos_[i] = std::cos(psi);
    }
    power_sum_.assign(n, 0.0);
    for (std::size_t i = 1; i < n; ++i)
        power_sum_[i] = power_sum_[i - 1] + 0.5 * step_ * (power_[i - 1] + power_[i]);
    total_ = power_sum_.back();
}

DishIllumination FocusSweep::at(double focus_mm, double f_over_D) const
{
    double psi0 = edge_angle(f_over_D);
    std::size_t m = samples_to_rim(psi0, step_, power_.size());
    std::vector<Complex> co(m), co_sum(m);
    for (std::size_t i = 0; i < m; ++i)
        co[i] = co_ring_[i] * std::polar(tan_half_[i], k_ * focus_mm * cos_[i]);
    if (m > 0)
        co_sum[0] = 0.0;
    // This and the polar() product above keep the constructor's order of operations; regrouping
    // either would break the bit-for-bit match with DishEfficiency.
    for (std::size_t i = 1; i < m; ++i)
        co_sum[i] = co_sum[i - 1] + 0.5 * step_ * (co[i - 1] + co[i]);
    return at_rim(psi0, step_, power_, power_sum_, total_, co.data(), co_sum.data());
}

BestFocus best_f_over_D(const DishEfficiency& dish, double lo, double hi)
{
    BestFocus best;
    // From 0.25 to 3 this makes 2750 steps; the minimum of 1 avoids dividing by zero when lo
    // equals hi.
    const int steps = std::max(1, static_cast<int>(std::lround((hi - lo) * 1000)));
    for (int i = 0; i <= steps; ++i) {
        double fd = lo + (hi - lo) * i / steps;
        DishIllumination d = dish.at(fd);
        // The first point is always taken, so best is filled even if no efficiency exceeds 0; on a
        // tie the earlier point stays.
        if (i == 0 || d.aperture > best.dish.aperture) {
            best.f_over_D = fd;
            best.dish = d;
        }
    }
    return best;
}
