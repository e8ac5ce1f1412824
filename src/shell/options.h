// The option routines of the menu, one per key. Each builds its own record,
// runs its task to the end and returns; the main loop then pauses.
#pragma once

void conhorn();           // C  conical horn from given dimensions      conical/conical_horn.cpp
void pdish();             // D  centre-fed dish and profile template    dish/dish.cpp
void oldhorn();           // E  existing pyramidal horn                 horn/options.cpp
void feedhorn();          // F  rectangular feedhorn from the G3RPE curves  horn/options.cpp
void con_opt();           // G  optimum conical horn for a gain         conical/optimum.cpp
void newhorn();           // H  pyramidal horn for a gain, with template  horn/options.cpp
void info();              // I  program summary                         shell/info.cpp
void mlens();             // L  metal-plate lens                        lens/lens.cpp
void nf_corr();           // M  gain from noise-figure-meter readings   measure/nf_corr.cpp
void noise_sky_ground();  // N  noise figure from sky and ground        measure/noise_sky_ground.cpp
void odish();             // O  offset dish from three points           dish/offset_dish.cpp
void postinfo();          // P  notes on printing the templates         shell/info.cpp
void range();             // R  antenna range design                    measure/range.cpp
void o_curfit();          // T  offset dish by trial curve fitting      dish/curve_fit.cpp
void english_units();     // U  units switch                            shell/units.cpp
void imu_horn();          // W  W2IMU dual-mode feedhorn                conical/w2imu.cpp
