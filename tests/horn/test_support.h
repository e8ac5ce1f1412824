// Test helpers of the horn tests: the WR-90 horns of the examples, lengths
// in mm at 10368 MHz.
#pragma once

#include "horn/horn.h"
#include "support/dialogue.h"

// 10368 MHz on a 22.86 mm x 10.16 mm waveguide.
inline Horn wr90_horn()
{
    Horn h;
    h.freq = 10368;
    h.wavelength = 299792456.0 / (10368 * 1000.0);
    h.H_wg = 22.86;
    h.E_wg = 10.16;
    return h;
}

inline Horn wr90_horn(double axial_length, double H_aperture, double E_aperture)
{
    Horn h = wr90_horn();
    h.axial_length = axial_length;
    h.H_aperture = H_aperture;
    h.E_aperture = E_aperture;
    return h;
}

// The optimum 20 dB horn on WR-90.
inline Horn wr90_20dB_horn() { return wr90_horn(150.35886516388183, 135.17839520313333, 100.13321552694133); }

// The optimum horn of `dB` on WR-90, evaluated and laid out for its
// template; the phase-centre steps' console messages go nowhere.
inline Horn optimum_wr90_horn(int dB)
{
    Horn h = wr90_horn();
    Dialogue quiet;
    h.optimum_dimensions(dB);
    h.horn_angles();
    h.horn_calcgain();
    h.horn_phasecenters();
    h.coords();
    return h;
}

// The same horn with the wavelength and every length times `scale`: the
// same horn in wavelengths, far out of band.
inline Horn scaled(Horn h, double scale)
{
    for (double* x : {&h.wavelength, &h.H_wg, &h.E_wg, &h.axial_length, &h.H_aperture, &h.E_aperture})
        *x *= scale;
    return h;
}
