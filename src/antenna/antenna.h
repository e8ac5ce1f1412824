// The common record of one antenna under calculation. Every option routine
// builds one (or a record derived from it) on its own stack, fills it by a
// fixed sequence of steps and lets it die when the option returns.
// Lengths in mm, frequency in MHz, angles in radians, phase centres in
// wavelengths inside the mouth, gains in dBi.
#pragma once

#include "antenna/constants.h"
#include "console/host.h"

#include <cstdint>
#include <iosfwd>

class Antenna {
public:
    Antenna();

    double wavelength = 0;      // free-space wavelength, mm
    double freq = 0;            // MHz
    double H_wg = 0;            // broad inside dimension of the feeding waveguide
    double E_wg = 0;            // narrow inside dimension
    double axial_length = 0;    // horn flare length along the axis
    double H_aperture = 0;      // horn mouth width
    double E_aperture = 0;      // horn mouth height
    double horn_gain = 0;       // dBi, corrected for phase error
    double E_phase_center = 0;  // wavelengths inside the mouth
    double H_phase_center = 0;
    double E_flare_angle = 0;   // between the axis and each E side
    double H_flare_angle = 0;   // between the axis and each H side
    double E_side = 0;          // slant height of an E side
    double E_ang = 0;           // taper half-angle of an E side in its own plane
    double H_side = 0;
    double H_ang = 0;
    double aperture = 0;        // an aperture size (mm) or a dish area (mm^2)
    double efficiency = 0;      // aperture efficiency, a ratio
    double rayleigh_dist = 0;   // mm
    double directivity = 0;     // ratio
    double fod = 0;             // an f/D ratio that no step reads
    // Status and retry counter of the common inputs: 3 or more after
    // get_wg or check_aperture means the horn task cannot go on.
    std::int16_t bad = 0;

    // Common inputs (antenna/antenna.cpp).
    void get_freq();
    void get_wg();
    void check_aperture();

    // Fixed texts (shell/info.cpp).
    void banner(std::ostream& os) const;
    void info_listing(std::ostream& os) const;
    // The printing notes of P: on Windows with the paths and commands that
    // work there.
    void post_print(std::ostream& os, Host host = this_host) const;

    // Pyramidal horn steps, shared by the horn options and the lens feed.
    void horn_dimensions();      // horn/horn.cpp
    void horn_angles();          // horn/gain.cpp
    void horn_calcgain();        // horn/gain.cpp
    void horn_phasecenters(bool warn = true);  // horn/phase_center.cpp; see Phase_center for `warn`
    void G3RPE_approximation(double target_f_over_D);  // horn/options.cpp

    // Measurements.
    void range_calc();  // measure/range.cpp
    void PANFI_corr();  // measure/nf_corr.cpp
    void sun_gnd_NF();  // measure/noise_sky_ground.cpp
};
