/*
 * Computes gain in decibels; zero efficiency or area yields minus infinity.
 */
#include "antenna/aperture_gain.h"

#include "antenna/constants.h"

#include <cmath>

double aperture_gain(double efficiency, double area, double wavelength)
{
    return 10 * std::log10(efficiency * area * 4 * pi / (wavelength * wavelength));
}
