/*
 * Derives both modes' guide wavelengths from the mouth diameter, then the length that brings them
 * into phase; if either mode is cut off, length keeps the caller's value.
 */
#include "conical/dual_mode.h"

#include "antenna/circular_guide.h"
#include "antenna/constants.h"

#include <cmath>

bool guide_wavelength(double wavelength, double cutoff, double& guide)
{
    double ratio = wavelength / cutoff;
    double k = 1 - ratio * ratio;
    // The negated test also refuses a NaN k, which k < 0 would let through.
    if (!(k >= 0))
        return false;
    // At cutoff exactly the guide wavelength is infinite; the phasing
    // length only needs its inverse, 0.
    guide = wavelength / std::sqrt(k);
    return true;
}

double phasing_length(double guide_TE11, double guide_TM11)
{
    // Guides of 40 and 60 differ by 1/120 cycle per mm, giving 90 mm.
    return 0.75 / (1 / guide_TE11 - 1 / guide_TM11);
}

bool dual_mode_phasing_section(double mouth_dia, double wavelength, double& length)
{
    double guide_TE11 = 0;
    double guide_TM11 = 0;
    if (!guide_wavelength(wavelength, mouth_dia * TE11_cutoff_diameters, guide_TE11)
        || !guide_wavelength(wavelength, mouth_dia * TM11_cutoff_diameters, guide_TM11))
        return false;
    length = phasing_length(guide_TE11, guide_TM11);
    return true;
}

double dual_mode_flare_angle(double mouth_dia, double wavelength) { return (44.8 / crad) * wavelength / mouth_dia; }
