/*
 * Reads the driver's result text line by line into a local record, spreads its quarter sphere of
 * far-field samples over the whole turn, and hands the record over only once the set is complete.
 * The pattern step then reduces each theta ring of that sphere to plane cuts and integrals over
 * phi. Both steps share the row-major layout, theta outside and phi inside, and both take their
 * index spacing from theta_step and phi_step, so the text must have been written with the same
 * steps.
 */
#include "fullwave/fullwave_results.h"

#include "fullwave/driver_script.h"
#include "antenna/exact_pi.h"

#include <cmath>
#include <sstream>

Status parse_results(const std::string& text, FullWaveResult& result)
{
    std::istringstream in(text);
    std::string line;
    if (!std::getline(in, line) || line != "# quelmir full-wave results 2") {
        return data_error("not the results of this program's full-wave driver");
    }
    // Everything is gathered here, so an early return leaves the caller's result as it was.
    FullWaveResult r;
    // Both ends of each range are sampled, hence the extra one: a phi step of 5 degrees gives 90 /
    // 5 + 1 = 19 columns.
    int thetas = static_cast<int>(std::lround(180 / theta_step)) + 1;
    int phis = static_cast<int>(std::lround(90 / phi_step)) + 1;
    std::size_t n = static_cast<std::size_t>(thetas) * static_cast<std::size_t>(phis);
    std::vector<Complex> E_theta(n), E_phi(n);
    std::vector<bool> seen(n, false);
    std::size_t count = 0;
    int number = 1;
    while (std::getline(in, line)) {
        ++number;
        std::istringstream words(line);
        std::string key;
        words >> key;
        bool ok = true;
        if (key == "cells") {
            ok = static_cast<bool>(words >> r.cells);
        } else if (key == "seconds") {
            ok = static_cast<bool>(words >> r.seconds);
        } else if (key == "s11") {
            double f = 0, re = 0, im = 0;
            ok = static_cast<bool>(words >> f >> re >> im);
            r.s11_frequency.push_back(f);
            r.s11.emplace_back(re, im);
        } else if (key == "field") {
            double th = 0, ph = 0, a = 0, b = 0, c = 0, d = 0;
            ok = static_cast<bool>(words >> th >> ph >> a >> b >> c >> d);
            // Rounding to the nearest grid index absorbs the decimal error of printed angles; the
            // range check below must come before the index is used.
            long i = std::lround(th / theta_step), j = std::lround(ph / phi_step);
            ok = ok && i >= 0 && i < thetas && j >= 0 && j < phis;
            if (ok) {
                std::size_t at = static_cast<std::size_t>(i * phis + j);
                E_theta[at] = Complex(a, b);
                E_phi[at] = Complex(c, d);
                // Counts distinct grid points, so a repeated sample overwrites the earlier one but
                // cannot stand in for a missing one.
                count += seen[at] ? 0 : 1;
                seen[at] = true;
            }
        } else if (!key.empty()) {
            // An unknown keyword is an error, while a blank line leaves the key empty and passes.
            ok = false;
        }
        if (!ok) {
            return data_error("line " + std::to_string(number) + " of the results cannot be read");
        }
    }
    // A text cut short between lines parses without error and is caught here.
    if (count != n || r.s11.empty()) {
        return data_error("the results are incomplete");
    }
    mirror_quarter(E_theta, E_phi, thetas, phis, r);
    result = std::move(r);
    return std::nullopt;
}

void mirror_quarter(const std::vector<Complex>& E_theta, const std::vector<Complex>& E_phi, int thetas, int quarter_phis,
                    FullWaveResult& r)
{
    int q = quarter_phis - 1;  // steps to 90 degrees
    r.thetas = thetas;
    // Phi 360 is not stored because it equals phi 0, so four quarters of q steps make 4q samples.
    r.phis = 4 * q;
    auto n = static_cast<std::size_t>(thetas) * static_cast<std::size_t>(r.phis);
    r.E_theta.assign(n, 0.0);
    r.E_phi.assign(n, 0.0);
    for (int i = 0; i < thetas; ++i)
        for (int j = 0; j < r.phis; ++j) {
            // phi in the second quarter from 180 - phi, in the lower half
            // from 360 - phi.
            int k = j <= 2 * q ? j : 4 * q - j;
            double lower = j <= 2 * q ? 1 : -1;
            // With q = 18, j = 45 (225 degrees) folds to k = 72 - 45 = 27 and then to source 36 -
            // 27 = 9 (45 degrees), with both signs -1. The first fold flips only E_theta and the
            // second only E_phi.
            int source = k <= q ? k : 2 * q - k;
            double second = k <= q ? 1 : -1;
            auto from = static_cast<std::size_t>(i * quarter_phis + source);
            auto to = static_cast<std::size_t>(i * r.phis + j);
            r.E_theta[to] = lower * E_theta[from];
            r.E_phi[to] = second * E_phi[from];
        }
}

FeedPattern fullwave_pattern(const FullWaveResult& r, double wavelength)
{
    FeedPattern p;
    p.wavelength = wavelength;
    p.steps_90 = static_cast<int>(std::lround(90 / theta_step));
    auto n = static_cast<std::size_t>(r.thetas);
    p.E.assign(n, 0.0);
    p.H.assign(n, 0.0);
    p.D45.assign(n, 0.0);
    p.co_ring.assign(n, 0.0);
    p.power_ring.assign(n, 0.0);
    double dphi = 2 * exact_pi / r.phis;
    auto quarter_turn = static_cast<std::size_t>(std::lround(90 / phi_step));
    // An integer division: this is the 45 degree sample only if the quarter turn has an even
    // number of steps.
    auto eighth_turn = quarter_turn / 2;
    for (std::size_t i = 0; i < n; ++i) {
        Complex co = 0;
        double power = 0;
        for (std::size_t j = 0; j < static_cast<std::size_t>(r.phis); ++j) {
            double phi = static_cast<double>(j) * dphi;
            std::size_t at = i * static_cast<std::size_t>(r.phis) + j;
            const Complex& Et = r.E_theta[at];
            const Complex& Ep = r.E_phi[at];
            // Ludwig's third definition with y co-polar.
            Complex c = Et * std::sin(phi) + Ep * std::cos(phi);
            co += c;
            power += std::norm(Et) + std::norm(Ep);
            // At phi = 0, across the E field, the co-polar part is E_phi alone; at the quarter
            // turn it is E_theta.
            if (j == 0)
                p.H[i] = c;
            if (j == quarter_turn)
                p.E[i] = c;
            if (j == eighth_turn)
                p.D45[i] = std::norm(Et) + std::norm(Ep);
        }
        // The periodic trapezoidal rule.
        p.co_ring[i] = co * dphi;
        p.power_ring[i] = power * dphi;
    }
    return p;
}

// Scans for the smallest distance in frequency; on a tie the earlier sample stays. With no samples
// the loop does not run and the result is 0. It relies on the two s11 vectors being equally long,
// as the parser fills them in pairs.
Complex s11_at(const FullWaveResult& r, double frequency)
{
    std::size_t best = 0;
    for (std::size_t i = 1; i < r.s11.size(); ++i)
        if (std::fabs(r.s11_frequency[i] - frequency) < std::fabs(r.s11_frequency[best] - frequency))
            best = i;
    return r.s11.empty() ? Complex(0) : r.s11[best];
}
