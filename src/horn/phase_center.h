// Phase centres of a pyramidal horn, each plane on its own, in wavelengths
// measured from the mouth into the horn, from the Fresnel integrals of the
// aperture. Every centre is also computed from the low and the high
// Fresnel bounds; Phase_center writes a message to the console's error
// stream when those disagree or spread too wide. No console reads.
// Antenna::horn_phasecenters is defined in phase_center.cpp.
#pragma once

double epc(double l, double q, double c2, double s2, double C, double S);
double hpc(double l, double r, double t, double cd, double sd);

// `a` is the mouth and `l` the slant length, both in wavelengths, and
// v = sqrt(l / 2). `lv` and `hv` receive the centres from the low and the
// high Fresnel bounds.
double E_Phase_Center(double a, double v, double l, double& lv, double& hv);
double H_Phase_Center(double a, double v, double l, double& lv, double& hv);

// The centre of one plane ('E' or 'H') and its two bounds, from its mouth,
// its waveguide dimension, the wavelength and the axial length (all mm),
// with the slant length of the walls; not evaluated for a plane of no
// length and no flare, or a mouth of no size. No messages.
struct PhaseCentreBounds {
    bool evaluated = false;
    bool large_mouth = false;  // over a wavelength: a wide bound spread is worth a message
    double PC = 0, dmin = 0, dmax = 0;
};
PhaseCentreBounds phase_centre_bounds(char plane, double aperture, double guide, double wavelength,
                                      double length);

// Phase centre of one plane ('E' or 'H') from its mouth, its waveguide
// dimension, the wavelength and the axial length (all mm). Single
// precision arguments on purpose: the record's lengths are narrowed here.
// Without `warn` the bounds' messages are not written (the feed command
// gives the far field's phase centre instead).
double Phase_center(char plane, float aperture, float guide, float wavelength, float Horn_length, bool warn = true);
