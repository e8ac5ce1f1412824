// What a dish's surface error costs: Ruze's loss from the RMS error normal
// to the surface, exp(-(4 pi rms / wavelength)^2), and the gain the dish
// reaches with it, lit uniformly (every bit of the aperture at full
// strength and in phase) or at a feed's efficiency. Lengths in mm, the
// efficiency as a ratio, losses in dB (positive), gains in dBi.
#pragma once

double ruze_loss_dB(double rms, double wavelength);

// The frequency in MHz at which the loss of `rms` reaches `dB`.
double frequency_for_loss(double rms, double dB);

// The aperture is a circle of `diameter` (an offset dish's projected one).
double surveyed_gain_dBi(double diameter, double wavelength, double rms, double efficiency);
