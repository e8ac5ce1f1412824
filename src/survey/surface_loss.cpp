/*
 * Turns a surface error into a loss, a gain or a frequency through one phase formula, which
 * frequency_for_loss solves backwards.
 */
#include "survey/surface_loss.h"

#include "antenna/aperture_gain.h"
#include "antenna/constants.h"

#include <cmath>

double ruze_loss_dB(double rms, double wavelength)
{
    double phase = 4 * pi * rms / wavelength;
    // 10 log10(e^(phase^2)), written so that a large error stays finite.
    return 10 * phase * phase / std::log(10.0);
}

double surveyed_gain_dBi(double diameter, double wavelength, double rms, double efficiency)
{
    double radius = diameter / 2;
    return aperture_gain(efficiency, pi * radius * radius, wavelength) - ruze_loss_dB(rms, wavelength);
}

double frequency_for_loss(double rms, double dB)
{
    double phase = std::sqrt(dB * std::log(10.0) / 10);
    double wavelength = 4 * pi * rms / phase;
    // The wavelength is in mm, so the 1000 gives MHz: 30 mm comes to about 10000 MHz.
    return c / (wavelength * 1000);
}
