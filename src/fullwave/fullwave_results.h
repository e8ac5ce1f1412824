// The results the driver writes (driver_script.h), read back: the size of
// the run, |S11| at the waveguide port over 0.95 to 1.05 of the frequency,
// openEMS's own directivity, and the far field E_theta, E_phi over the
// whole sphere, referred to the centre of the mouth. Turned into the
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
    double engine_directivity = 0;       // a ratio
    int thetas = 0, phis = 0;            // theta from 0 to 180 degrees, phi over the turn
    std::vector<Complex> E_theta, E_phi; // sample (i, j) at i * phis + j
};

// The results in `result`, or (`result` untouched) what is wrong with the
// text.
Status parse_results(const std::string& text, FullWaveResult& result);

// The far field as the pattern analysis samples it: 1 degree a step.
FeedPattern fullwave_pattern(const FullWaveResult& r, double wavelength);

// S11 nearest the frequency (Hz).
Complex s11_at(const FullWaveResult& r, double frequency);
