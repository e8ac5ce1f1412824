// The option routines of the menu, one per key. Each builds its own record,
// runs its task to the end and returns; the main loop then pauses.
#pragma once

void conhorn();           // C  conical horn from given dimensions
void pdish();             // D  centre-fed dish and profile template
void oldhorn();           // E  existing pyramidal horn
void feedhorn();          // F  rectangular feedhorn from the G3RPE curves
void con_opt();           // G  optimum conical horn for a gain
void newhorn();           // H  pyramidal horn for a gain, with template
void info();              // I  program summary
void mlens();             // L  metal-plate lens
void nf_corr();           // M  gain from noise-figure-meter readings
void noise_sky_ground();  // N  noise figure from sky and ground
void odish();             // O  offset dish from three points
void postinfo();          // P  notes on printing the templates
void range();             // R  antenna range design
void o_curfit();          // T  offset dish by trial curve fitting
void english_units();     // U  units switch
void imu_horn();          // W  W2IMU dual-mode feedhorn
