#include "pattern/horn_checks.h"

#include "antenna/circular_guide.h"
#include "antenna/constants.h"
#include "conical/dual_mode.h"

#include <algorithm>
#include <cmath>

namespace {

// The largest mouth computed, in wavelengths: beyond it the sampling this
// needs would take seconds, and no feed is that large.
constexpr double largest_mouth = 50;
// The longest horn, in wavelengths along the axis: well beyond the optimum
// horn of a 50-wavelength mouth (about 1,250). Far longer ones once gave
// the menu's phase centre as -2.3e10 wavelengths.
constexpr double longest_horn = 10000;
// The largest lag of the flare's spherical phase at the rim of the mouth,
// in wavelengths. A flare that opens faster is nearly a flat step, where
// the quadratic phase of aperture theory no longer holds, and its
// quadrature would need nodes without end.
constexpr double largest_rim_lag = 10;

// Above zero: a length past the largest double is infinite in mm, and the
// bounds in wavelengths refuse it as too large.
bool positive(double v) { return v > 0; }

Status check_pyramid(const PyramidDimensions& h, double wavelength)
{
    if (!positive(h.H_wg) || !positive(h.E_wg) || !positive(h.H_aperture) || !positive(h.E_aperture))
        return data_error("the waveguide and the mouth must be larger than 0");
    if (h.H_aperture < h.H_wg || h.E_aperture < h.E_wg)
        return data_error("the mouth is smaller than its waveguide");
    if (h.H_wg * 2 <= wavelength)
        return data_error("the waveguide is below cutoff: its H-plane width must exceed half a wavelength");
    if (!(std::hypot(h.H_aperture, h.E_aperture) <= largest_mouth * wavelength))
        return data_error("the mouth is more than 50 wavelengths across: beyond what this command computes");
    return std::nullopt;
}

Status check_cone(ConeDimensions& h, double wavelength, bool straight_given)
{
    if (!positive(h.guide_dia) || !positive(h.mouth_dia))
        return data_error("the waveguide and the mouth must be larger than 0");
    if (h.mouth_dia < h.guide_dia)
        return data_error("the mouth is smaller than its waveguide");
    if (mode_state(TE11_cutoff_diameters, h.guide_dia, wavelength) != ModeState::carried)
        return data_error("the circular waveguide is below cutoff: its diameter must exceed 0.586 wavelength");
    if (h.dual_mode && mode_state(TM11_cutoff_diameters, h.mouth_dia, wavelength) != ModeState::carried)
        return data_error("the mouth is too small to carry TM11 for a dual-mode feed (1.22 wavelengths at least)");
    // The dual-mode feed as W builds it: the cone, then the straight
    // section in which the two modes slip into phase, unless the length
    // of that section is given (0 for the bare cone). A template only
    // draws the cone, so its section is always W's own.
    if (h.dual_mode && !straight_given && !dual_mode_phasing_section(h.mouth_dia, wavelength, h.straight_length))
        return data_error("the mouth is too small to carry TM11 for a dual-mode feed (1.22 wavelengths at least)");
    if (!(h.mouth_dia <= largest_mouth * wavelength))
        return data_error("the mouth is more than 50 wavelengths across: beyond what this command computes");
    return std::nullopt;
}

}  // namespace

std::string built_band_refusal(double freq)
{
    return std::string("the frequency must be from 100 to 300000 MHz, not ") + (freq > largest_built_mhz ? "above" : "below")
           + ": beyond them no feed is built by hand";
}

Status check_horn_numbers(bool pyramidal, double freq, PyramidDimensions& pyramid,
                                              ConeDimensions& cone, bool straight_given)
{
    if (!(freq > 0))
        return data_error("the frequency must be above 0 MHz");
    if (!(freq >= least_built_mhz && freq <= largest_built_mhz))
        return data_error(built_band_refusal(freq));
    double wavelength = c / (freq * 1000.0);
    if (!(wavelength > 0) || !std::isfinite(wavelength))
        return data_error("the frequency is out of range");
    (pyramidal ? pyramid.wavelength : cone.wavelength) = wavelength;
    if (auto why = pyramidal ? check_pyramid(pyramid, wavelength) : check_cone(cone, wavelength, straight_given))
        return why;
    double length = pyramidal ? pyramid.axial_length : cone.axial_length;
    if (!positive(length))
        return data_error("the axial length must be larger than 0");
    if (!pyramidal && !(cone.straight_length >= 0 && std::isfinite(cone.straight_length)))
        return data_error("the straight section must be 0 or longer");
    double straight = pyramidal ? 0.0 : cone.straight_length;
    if (!(length + straight <= longest_horn * wavelength))
        return data_error("the horn is more than 10,000 wavelengths long: beyond what this command computes");
    // The spherical phase at the rim, a^2 / (2 R) over the wavelength, R
    // from the flare's apex to the mouth.
    auto rim_lag = [&](double guide, double mouth) {
        double R = apex_distance(guide, mouth, length);
        return std::isfinite(R) ? (mouth / 2) * (mouth / 2) / (2 * R) / wavelength : 0.0;
    };
    double lag = pyramidal ? std::max(rim_lag(pyramid.H_wg, pyramid.H_aperture), rim_lag(pyramid.E_wg, pyramid.E_aperture))
                           : rim_lag(cone.guide_dia, cone.mouth_dia);
    if (!(lag <= largest_rim_lag))
        return data_error("the flare opens too fast for its length: its phase lags more than 10 wavelengths at the rim of the "
               "mouth, beyond what this command computes");
    return std::nullopt;
}
