// Antenna gain from noise-figure-meter readings (menu key M). The meter
// shows a noise figure computed from the Y factor it measured and the
// excess noise it was set for; the Y factor is recovered from each reading,
// and the difference of two Y factors is a gain difference in dB. Lengths
// in mm, gains in dBi. Reads the console and writes its results there.
#pragma once

// The Y factor in dB that a meter set for an excess noise of Tex_dB
// measured when it shows the noise figure `reading` (dB). The setting is
// single precision on purpose.
double panfi_y_factor(float Tex_dB, double reading);

// Gain of the antenna under test: the standard antenna's gain plus the
// gain difference seen as the difference of the two Y factors.
double corrected_gain(double Y_db, double Y_std, float std_db);

// A typed aperture diameter in mm, converted in single precision.
float aperture_dia_mm(float dia, float metric_setting);

// Directivity (ratio) of a uniformly illuminated circular aperture of
// diameter dia: 4 pi area / wavelength^2. Both in mm.
double circular_directivity(float dia, double wavelength);

// Aperture efficiency (ratio) of an antenna of gain G_db (dBi) whose
// aperture would give the directivity `directivity` (ratio).
double aperture_efficiency(double G_db, double directivity);

// Menu key M: gain from noise-figure-meter readings.
void nf_corr();
