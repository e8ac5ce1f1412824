// The results the driver writes (driver_script.h), read back: the size of
// the run, |S11| at the waveguide port over 0.95 to 1.05 of the frequency,
// and the far field E_theta, E_phi over the quarter of the sphere that the
// model's symmetry needs, mirrored to the whole, referred to the centre of
// the mouth. Turned into the
// sampled pattern that the pattern command's analysis takes
// (feed_pattern.h): co-polar fields by Ludwig's third definition, E along
// y. Pure computation.
#pragma once

#include "console/status.h"
#include "pattern/feed_pattern.h"

#include <optional>
#include <string>
#include <vector>

struct FullWaveResult {
    std::size_t cells = 0;
    double seconds = 0;
    std::vector<double> s11_frequency;  // Hz
    std::vector<Complex> s11;
    int thetas = 0, phis = 0;            // theta from 0 to 180 degrees, phi over the turn
    std::vector<Complex> E_theta, E_phi; // sample (i, j) at i * phis + j
};

// The whole sphere from the quarter phi 0 to 90 degrees that the driver
// writes (sample (i, j) at i * quarter_phis + j, phi in quarter_phis - 1
// equal steps to 90 degrees), by the model's planes of symmetry: across
// the E-plane (a magnetic wall) E_theta(180 - phi) = E_theta(phi) and
// E_phi(180 - phi) = -E_phi(phi); across the H-plane (an electric wall)
// E_theta(-phi) = -E_theta(phi) and E_phi(-phi) = E_phi(phi).
void mirror_quarter(const std::vector<Complex>& E_theta, const std::vector<Complex>& E_phi, int thetas, int quarter_phis,
                    FullWaveResult& r);

// The results in `result`, or (`result` untouched) what is wrong with the
// text.
Status parse_results(const std::string& text, FullWaveResult& result);

// The far field as the pattern analysis samples it: 1 degree a step.
FeedPattern fullwave_pattern(const FullWaveResult& r, double wavelength);

// S11 nearest the frequency (Hz).
Complex s11_at(const FullWaveResult& r, double frequency);
