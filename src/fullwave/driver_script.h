// The Python program that runs a full-wave model through openEMS's own
// Python interface (Debian's python3-openems): the model as data at its
// top, then the fixed steps that build it, run the engine, transform the
// near field to the far field over the quarter phi 0 to 90 degrees that
// the model's symmetry needs (1 degree in theta, 5 in phi; the reader
// mirrors the rest) and write the results as text (fullwave_results.h). It prints
// lines starting "quelmir-driver:" between the engine's own. Pure text.
#pragma once

#include "fullwave/feed_model.h"

#include <string>

struct DriverSettings {
    int threads = 0;              // 0: every core
    std::string results = "results.txt";  // written whole, by a rename
    int max_timesteps = 60000;
    double end_energy_dB = -35;   // the run ends when the energy falls this far
};

std::string driver_script(const FullWaveModel& model, const DriverSettings& settings);

// The far field's grid, degrees.
inline constexpr double theta_step = 1;
inline constexpr double phi_step = 5;
