// The standard rectangular waveguides, WR-2300 to WR-8, and the rule that
// every guide a feed is built on keeps: its own mode at least 5 % above
// cut-off at 2 % below the design frequency, and the next mode still cut
// off at 2 % above it (a rectangular guide's TE20 and TE01, a circular
// guide's TM01). Lengths in mm, inside widths; frequencies in MHz.
// Pure computation.
#pragma once

#include "console/status.h"

#include <optional>
#include <string>

struct StandardGuide {
    const char* name;  // "WR-90"
    double H, E;       // inside, mm
};

// Frequency over its own mode's cut-off that the rule asks at -2 %.
inline constexpr double guide_least_above_cutoff = 1.05;
// The band a guide must serve about the design frequency.
inline constexpr double guide_band = 0.02;

// A rectangular guide of inside widths H x E at `wavelength` (mm): TE10
// travels with the margin across the band, TE20 and TE01 do not.
bool rectangular_guide_serves(double H, double E, double wavelength);
// A circular guide of inside diameter `dia`: TE11 with the margin, TM01 cut off.
bool circular_guide_serves(double dia, double wavelength);
// Why a guide the builder gives does not serve (bad data), or nothing.
Status rectangular_guide_fault(double H, double E, double wavelength);
Status circular_guide_fault(double dia, double wavelength);

// The inside diameters, in wavelengths, between which a circular guide serves.
double circular_guide_least();
double circular_guide_most();

// The standard guide that serves the frequency, run nearest to 1.5 times
// its cut-off; none outside the band that WR-2300 to WR-8 cover.
std::optional<StandardGuide> standard_guide(double wavelength);

// The lowest and highest frequencies, MHz, that some standard guide serves.
double standard_guides_lowest_mhz();
double standard_guides_highest_mhz();

// Why no standard guide serves the frequency of `wavelength` (mm), for a refusal.
std::string no_standard_guide(double wavelength);
