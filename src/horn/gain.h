// Gain of a pyramidal horn corrected for the phase error across its mouth.
// Lengths in mm, angles in radians, losses and gains in dB. No console
// reads; Le and Lh write their range messages to the console's error
// stream. The members Antenna::horn_angles and Antenna::horn_calcgain
// (declared with the record) are defined in gain.cpp.
#pragma once

// Path difference between the centre and the edge of a mouth `aperture`
// wide whose walls flare at `flare_angle` from the axis, in wavelengths.
// A plane without flare gives 0, the limit as the angle tends to 0.
double phase_error(double aperture, double flare_angle, double wavelength);

// Gain loss in dB of the E-plane (Le) and H-plane (Lh) phase error, for a
// parameter from 0 to 1. Outside that range the message goes to the error
// stream and a loss of 1.0 dB is taken.
double Le(double s);
double Lh(double t);
