// A horn's numbers as a template or the dimension options give them
// (lengths in mm, the frequency in MHz), checked against what the aperture
// model and a builder can take: finite, above zero, the mouth no smaller
// than its guide, the guide above cutoff, within the bounds in wavelengths
// that keep the computation short. `pattern` and `simulate` take and
// refuse the same templates by it. A refusal is bad data, its reason the
// line to print. Pure computation.
#pragma once

#include "console/status.h"
#include "pattern/horn_aperture.h"

#include <optional>
#include <string>

// The frequencies, MHz, of the feeds that are built by hand: beyond them
// a template's lengths leave the range that a model (the aperture's, or
// the full-wave mesh) is made in. A feed known only by its sampled far
// field (a choke-ring template) is taken within them, as simulate models
// every feed.
inline constexpr double least_built_mhz = 100;
inline constexpr double largest_built_mhz = 300000;
// The refusal of a feed's frequency (MHz) outside them.
std::string built_band_refusal(double freq);

// Checks the pyramid (pyramidal) or the cone at `freq` (within the band
// above), and sets its
// wavelength; a dual-mode cone (cone.dual_mode) without `straight_given`
// gets the straight section in which its two modes slip into phase.
Status check_horn_numbers(bool pyramidal, double freq, PyramidDimensions& pyramid, ConeDimensions& cone, bool straight_given);
