// Receiver noise figure from sky and ground noise (menu key N): the Y
// factor between an antenna looking at warm ground and at cold sky gives
// the receiver noise temperature (K) and noise figure (dB). The ground
// temperature is typed in kelvin, or in degrees Fahrenheit in the inch
// state. Reads the console and writes its results there.
#pragma once

// Degrees Fahrenheit to kelvin, kept in single precision; the offset is
// 273.0, not 273.15.
float fahrenheit_to_kelvin(float fahrenheit);

// Receiver noise temperature (K) from the ground and sky temperatures (K)
// and the Y factor in dB between them. Not finite when the Y factor is so
// close to 0 dB that its ratio is 1.
double receiver_noise_temperature(float Tground, double Tsky, double Y_db);

// Noise figure in dB of a noise temperature Te (K) against the 290 K
// reference. Not finite when Te is -290 K or below.
double noise_figure_db(double Te);

// Menu key N: noise figure from sky and ground.
void noise_sky_ground();
