// The gain of a uniformly phased aperture: 4 pi A eff / lambda^2, in dBi.
// Area in mm^2, wavelength in mm, efficiency a ratio. Dishes and conical
// horns all rest on it; the order of operations is part of every figure.
#pragma once

double aperture_gain(double efficiency, double area, double wavelength);
