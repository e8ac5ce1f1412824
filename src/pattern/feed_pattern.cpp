#include "pattern/feed_pattern.h"
#include "antenna/exact_pi.h"

#include <algorithm>
#include <cmath>

namespace {

// Goes from 1 on the axis through 0.5 at 90 degrees to 0 straight behind.
double huygens(double cos_theta) { return 0.5 * (1 + cos_theta); }

}  // namespace

double FeedPattern::step() const { return (exact_pi / 2) / steps_90; }

FeedPattern sample_pattern(const Aperture& aperture, double wavelength)
{
    FeedPattern p;
    p.wavelength = wavelength;
    double size = aperture.extent() / wavelength;
    // A mouth of D wavelengths has its first null near 1/D radian off axis.
    int per_quarter = static_cast<int>(std::ceil((exact_pi / 2) * 16 * size / 360));
    // Always a multiple of 360. A mouth of 30 wavelengths gives 754 / 360, rounded up to 3, hence
    // 1080 steps in 90 degrees; small mouths keep 360.
    p.steps_90 = 360 * std::max(1, per_quarter);
    // Over the whole turn the integrand's bandwidth is k times the half
    // extent, twice that in |F|^2; 4 M samples beyond it with a margin.
    double k = 2 * exact_pi / wavelength;
    // For an extent of 1.5 wavelengths, (9.42 + 24) / 4 rounds up to 9, and the next line makes it
    // 10.
    int M = static_cast<int>(std::ceil((k * aperture.extent() + 24) / 4));
    M += M % 2;  // 45 degrees on a sample
    std::vector<double> phi(static_cast<std::size_t>(M) + 1);
    for (int j = 0; j <= M; ++j)
        phi[static_cast<std::size_t>(j)] = j * (exact_pi / 2) / M;
    double dphi = (exact_pi / 2) / M;

    std::size_t n = 2 * static_cast<std::size_t>(p.steps_90) + 1;
    p.E.assign(n, 0.0);
    p.H.assign(n, 0.0);
    p.D45.assign(n, 0.0);
    p.co_ring.assign(n, 0.0);
    p.power_ring.assign(n, 0.0);
    std::vector<Radiation> F;
    auto quarter = static_cast<std::size_t>(p.steps_90);
    // The aperture is asked only for sin(theta), which is the same at pi - theta, so one call
    // serves two samples.
    for (std::size_t i = 0; i <= quarter; ++i) {
        double theta = static_cast<double>(i) * p.step();
        aperture.radiation(std::sin(theta), phi, F);
        Complex co = 0;
        double power = 0;
        for (std::size_t j = 0; j < F.size(); ++j) {
            // Trapezoidal weights: the end angles, 0 and 90 degrees, count half.
            double w = (j == 0 || j + 1 == F.size()) ? 0.5 : 1.0;
            co += w * F[j].y;
            power += w * (std::norm(F[j].x) + std::norm(F[j].y));
        }
        // The field is the same on both sides of the mouth's plane but for
        // the Huygens factor: sample 2 * quarter - i lies at pi - theta.
        for (std::size_t at : {i, 2 * quarter - i}) {
            // At 90 degrees both indices coincide and the same sample is simply written twice.
            double K = huygens(at == i ? std::cos(theta) : -std::cos(theta));
            // The angles run from 0 to 90 degrees, so the first entry belongs to the H-plane and
            // the last to the E-plane.
            p.H[at] = K * F.front().y;
            p.E[at] = K * F.back().y;
            // With M even the middle entry is exactly 45 degrees: for M = 10 there are 11 entries
            // and index 5 is taken. This relies on one entry per angle, in order.
            const Radiation& d45 = F[F.size() / 2];
            // Already a power, so the factor is squared, whereas the E and H cuts store fields.
            p.D45[at] = K * K * (std::norm(d45.x) + std::norm(d45.y));
            // The quarter-turn sum times 4 stands for the whole turn, which holds only if the four
            // quadrants contribute equally.
            p.co_ring[at] = K * co * 4.0 * dphi;
            p.power_ring[at] = K * K * power * 4.0 * dphi;
        }
    }
    return p;
}

double radiated_power(const FeedPattern& p)
{
    double total = 0;
    for (std::size_t i = 0; i < p.size(); ++i) {
        double w = (i == 0 || i + 1 == p.size()) ? 0.5 : 1.0;
        total += w * p.power_ring[i] * std::sin(p.theta(i));
    }
    return total * p.step();
}

// Uses the field on the axis, not the peak. A field of 1 in every direction radiates 4 pi and
// gives 1.
double directivity(const FeedPattern& p) { return 4 * exact_pi * std::norm(p.E[0]) / radiated_power(p); }

double peak_power(const FeedPattern& p)
{
    double peak = 0;
    for (std::size_t i = 0; i < p.size(); ++i)
        peak = std::max({peak, std::norm(p.E[i]), std::norm(p.H[i]), p.D45[i]});
    return peak;
}

std::vector<double> cut_dB(const std::vector<double>& power, double peak)
{
    std::vector<double> dB(power.size());
    // The floor keeps the logarithm finite at zero samples, such as the one at 180 degrees where
    // the obliquity factor vanishes.
    for (std::size_t i = 0; i < power.size(); ++i)
        dB[i] = 10 * std::log10(std::max(power[i] / peak, 1e-30));
    return dB;
}

std::vector<double> cut_dB(const std::vector<Complex>& cut, double peak)
{
    std::vector<double> power(cut.size());
    for (std::size_t i = 0; i < cut.size(); ++i)
        power[i] = std::norm(cut[i]);
    return cut_dB(power, peak);
}

double half_width(const std::vector<double>& dB, double step, double level_dB)
{
    double level = -level_dB;
    // From the cut's own peak outwards: a beam whose axis is a dip is as
    // wide as the cone its peak ring spans, not the dip.
    std::size_t peak = 0;
    for (std::size_t i = 1; i < dB.size(); ++i)
        if (dB[i] > dB[peak])
            peak = i;
    for (std::size_t i = peak + 1; i < dB.size(); ++i) {
        if (dB[i] <= level) {
            double span = dB[i - 1] - dB[i];
            double part = span > 0 ? (dB[i - 1] - level) / span : 1.0;
            return (static_cast<double>(i - 1) + part) * step;
        }
    }
    return -1;
}

double level_at(const std::vector<double>& dB, double step, double theta) { return sample_at(dB, step, theta); }

double phase_centre(const std::vector<Complex>& cut, double step, double theta_max, double wavelength)
{
    double k = 2 * exact_pi / wavelength;
    // Unwrapped phase against cos(theta); a straight line through them has
    // slope -k d.
    double sx = 0, sy = 0, sxx = 0, sxy = 0;
    int n = 0;
    double last = std::arg(cut[0]);
    double unwrapped = last;
    // The small margin keeps a sample lying at theta_max from being lost to rounding.
    for (std::size_t i = 0; i < cut.size() && static_cast<double>(i) * step <= theta_max + 1e-12; ++i) {
        double ph = std::arg(cut[i]);
        double d = ph - last;
        // Removes whole turns: from 3.0 to -3.0 radians the raw change of -6.0 becomes 0.28. It
        // holds only while the true change between neighbours is under half a turn.
        d -= 2 * exact_pi * std::round(d / (2 * exact_pi));
        unwrapped += i == 0 ? 0 : d;
        last = ph;
        double x = std::cos(static_cast<double>(i) * step);
        sx += x;
        sy += unwrapped;
        sxx += x * x;
        sxy += x * unwrapped;
        ++n;
    }
    double det = n * sxx - sx * sx;
    // Too few points, or no spread in cos(theta), give no line to fit; the mouth itself is then
    // returned.
    if (n < 3 || !(det > 0))
        return 0.0;
    double slope = (n * sxy - sx * sy) / det;
    // At a 30 mm wavelength k is 0.2094 per mm, so a slope of -2.094 gives 10 mm behind the mouth.
    return -slope / k;
}
