// The dual-mode feed's straight output section: in a guide of the mouth's
// diameter TE11 and TM11 travel at their own phase velocities, and the
// section is as long as it takes TE11 to gain 3/4 cycle on TM11, which the
// cone's step launched a quarter cycle ahead, so that the two arrive at
// the mouth in phase. Lengths in mm. Pure computation: the W task and the
// pattern command both size the section by it.
#pragma once

// Guide wavelength of a mode whose cutoff wavelength is cutoff; false when
// the wavelength is beyond cutoff and the mode has no guide wavelength.
bool guide_wavelength(double wavelength, double cutoff, double& guide);
// Length of the output section over which TE11 gains 3/4 cycle on TM11.
double phasing_length(double guide_TE11, double guide_TM11);

// The dual-mode cone's half-angle, radians: 44.8 degrees for a mouth of
// one wavelength, narrowing as the mouth grows (the cone's step then
// launches TM11 at the strength that flattens the mouth's field).
double dual_mode_flare_angle(double mouth_dia, double wavelength);

// The section for a mouth of diameter mouth_dia, from the two modes'
// guide wavelengths in it (TE11 cut off at 1.706 diameters, TM11 at
// 0.82). False when the mouth is too small to carry TM11; length may come
// out infinite when the two guide wavelengths cannot be told apart.
bool dual_mode_phasing_section(double mouth_dia, double wavelength, double& length);
