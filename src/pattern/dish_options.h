// The dish that `pattern`, `feed` and `simulate` are asked about, from
// their options, checked by one set of rules so that the three commands
// take and refuse the same dishes. The caller turns the typed lengths into
// mm first (so a length past the largest double arrives as infinity and
// is refused as too large, not as below zero); the aim is in degrees. A
// refusal is bad data, its reason the line to print. Pure computation.
#pragma once

#include "console/status.h"
#include "pattern/offset_reflector.h"

#include <optional>

struct DishOptions {
    // A centre-fed dish: its f/D (or, for feed, its depth with the
    // diameter), and its diameter where its gain is asked for.
    std::optional<double> fd, depth, diameter;
    // An offset dish (with focal, width is given), mm, the aim in degrees.
    std::optional<double> focal, width, height, clearance, aim;
};

// The f/D range of every dish: from a deep dish whose rim is 103 degrees
// from the axis to a shallow one of f/D 3, the span that the feeds here
// are sized for and that a feed's best f/D is sought over.
inline constexpr double least_f_over_D = 0.2;
inline constexpr double largest_f_over_D = 3;
// A dish's aperture from 4 to 100,000 wavelengths across: a smaller one is
// no reflector that ray optics and aperture integration describe, a larger
// one no amateur's (and its figures would be lost to rounding).
inline constexpr double least_dish_wavelengths = 4;
inline constexpr double largest_dish_wavelengths = 100000;

struct CheckedDish {
    bool offset = false;
    std::optional<double> f_over_D;  // centre-fed
    std::optional<double> diameter;  // centre-fed, mm, when given (or with the depth)
    OffsetReflector reflector;       // offset
    std::optional<double> aim;       // offset, degrees from the axis, when given
};

// Checks the dish at the wavelength (mm) and fills `dish`; none when it is
// sound. With neither fd, depth nor focal there is no dish, and nothing to
// refuse.
Status check_dish_options(const DishOptions& o, double wavelength, CheckedDish& dish);
